/*
 * Checks that SetHintColor gives tooltips their background and leaves the text colour alone.
 */
#include "app/Startup.h"

#include <gtest/gtest.h>

#include <QPalette>
#include <QToolTip>

namespace {

TEST(Startup, HintsGetALightGreyBackground) {
  QPalette before = QToolTip::palette();
  SetHintColor();
  QPalette tips = QToolTip::palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    EXPECT_EQ(tips.color(group, QPalette::ToolTipBase), QColor(238, 238, 238)) << group;
  // The text keeps its colour.
  EXPECT_EQ(tips.color(QPalette::ToolTipText), before.color(QPalette::ToolTipText));
  // The tooltip palette belongs to the whole application, so later tests need the old one back.
  QToolTip::setPalette(before);
}

} // namespace
