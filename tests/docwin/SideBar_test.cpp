#include "docwin/SideBar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>

TEST(SideBar, PagesAreFoundByCaptionAndTakeAFeaturesWidget) {
  TSideBar bar;
  EXPECT_EQ(bar.PageIndex("テンプレート"), TSideBar::TemplatesPage);
  EXPECT_EQ(bar.PageIndex("保存設定"), TSideBar::SavePage);
  EXPECT_EQ(bar.PageIndex("なし"), -1);
  EXPECT_EQ(bar.Pages()->count(), TSideBar::PageCount);
  EXPECT_EQ(bar.Page(TSideBar::PageCount), nullptr);

  // Until its room fills it, a page says it is empty rather than look broken.
  auto *note = bar.Page(TSideBar::MemoPage)->findChild<QLabel *>("PagePlaceholder");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), QString::fromUtf8("（内容はまだありません）"));
  EXPECT_FALSE(note->isHidden());
  auto *memo = new QLabel("memo");
  bar.SetPageContent(TSideBar::MemoPage, memo);
  EXPECT_EQ(memo->parentWidget(), bar.Page(TSideBar::MemoPage));
  bar.ShowPage(TSideBar::MemoPage);
  EXPECT_EQ(bar.Pages()->currentWidget(), bar.Page(TSideBar::MemoPage));
  // A lent widget can leave again (the template panel goes back to its owner).
  EXPECT_TRUE(note->isHidden()); // the page has content
  QWidget owner;
  memo->setParent(&owner);
  EXPECT_FALSE(note->isHidden());                // empty again
  memo->setParent(bar.Page(TSideBar::MemoPage)); // lent by reparenting
  EXPECT_TRUE(note->isHidden());
  memo->setParent(&owner);
}
