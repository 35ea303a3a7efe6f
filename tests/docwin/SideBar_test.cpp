#include "docwin/SideBar.h"

#include "FakeCore.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>

TEST(SideBar, PagesAreFoundByCaptionAndTakeAFeaturesWidget) {
  FakeCore core;
  TSideBar bar(core);
  EXPECT_EQ(bar.PageIndex("テンプレート"), TSideBar::TemplatesPage);
  EXPECT_EQ(bar.PageIndex("保存設定"), TSideBar::SavePage);
  EXPECT_EQ(bar.PageIndex("なし"), -1);
  EXPECT_EQ(bar.Pages()->count(), TSideBar::PageCount);
  EXPECT_EQ(bar.Page(TSideBar::PageCount), nullptr);

  auto *memo = new QLabel("memo");
  bar.SetPageContent(TSideBar::MemoPage, memo);
  EXPECT_EQ(memo->parentWidget(), bar.Page(TSideBar::MemoPage));
  bar.ShowPage(TSideBar::MemoPage);
  EXPECT_EQ(bar.Pages()->currentWidget(), bar.Page(TSideBar::MemoPage));
  // A lent widget can leave again (the template panel goes back to its owner).
  QWidget owner;
  memo->setParent(&owner);
  EXPECT_EQ(bar.Page(TSideBar::MemoPage)->findChild<QLabel *>(), nullptr);
}
