#include "ui/DrawMenus.h"

#include <QActionGroup>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

namespace {

QColor At(const QImage &img, int x, int y) {
  return img.pixelColor(x, y);
}
QColor Gray(int v) {
  return QColor(v, v, v);
}

QFont MeasureFont(const QMenu &menu) {
  QFont f = menu.font();
  f.setBold(true);
  f.setItalic(true);
  return f;
}

// The document window's context menu: plain items, a separator, a path.
struct DocumentPopup {
  TDrawPopupMenu menu;
  QAction *cut, *copy, *paste, *sep, *path;
  DocumentPopup() {
    ApplyDocumentMenuLook(*menu.MenuDrawParam());
    cut = menu.addAction("切り取り(&X)");
    copy = menu.addAction("コピー(&C)");
    paste = menu.addAction("貼り付け(&V)");
    sep = menu.addSeparator();
    path = menu.addAction("/home/user/文書/メモ.txt");
    cut->setEnabled(false);
  }
};

TEST(DrawMenus, ItemsAreMeasuredByTheRules) {
  DocumentPopup d;
  QAction *keyed = d.menu.addAction("下へ検索(&D)");
  keyed->setShortcut(QKeySequence(Qt::Key_F3));
  d.menu.popup(QPoint(10, 10));

  const QFontMetrics fm(MeasureFont(d.menu));
  const int itemHeight = std::max(12, fm.height() + 4);
  EXPECT_EQ(d.menu.actionGeometry(d.copy).height(), itemHeight);
  EXPECT_EQ(d.menu.actionGeometry(d.sep).height(), 6);
  // The widest item decides the column: the path's 200 pixels, the cell and the bar...
  EXPECT_EQ(d.menu.actionGeometry(d.copy).width(), 200 + 12 + 8);

  // ...unless a caption with its shortcut is wider; Qt's own shortcut column is not added.
  keyed->setText(QString(30, QChar(u'字')));
  d.menu.hide();
  d.menu.popup(QPoint(10, 10));
  const int keyedWidth = fm.horizontalAdvance(QString(30, QChar(u'字')) + "\tF3") + 12 + 8;
  ASSERT_GT(keyedWidth, 220);
  EXPECT_EQ(d.menu.actionGeometry(d.copy).width(), keyedWidth);
  d.menu.hide();
}

TEST(DrawMenus, ADropDownOfTheBarIsAsWideAsItsWidestItem) {
  QMainWindow w;
  auto *bar = new TDrawMainMenu(&w);
  w.setMenuBar(bar);
  ApplyDocumentMenuLook(*bar->MenuDrawParam());
  TDrawMenu *file = bar->AddDrawMenu("ファイル(&F)");
  QAction *open = file->addAction("開く(&O)..");
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  QAction *saveAs = file->addAction("名前を付けて保存(&T)..");
  saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  w.show();
  file->popup(QPoint(0, 20));
  const QFontMetrics fm(MeasureFont(*file));
  const int widest = fm.horizontalAdvance("名前を付けて保存(&T)..\tShift+Ctrl+S") + 12 + 8;
  EXPECT_EQ(file->actionGeometry(open).width(), widest);
  file->hide();
}

TEST(DrawMenus, ChangingThePathLengthMeasuresAgain) {
  DocumentPopup d;
  d.menu.popup(QPoint(10, 10));
  EXPECT_EQ(d.menu.actionGeometry(d.path).width(), 220);
  d.menu.MenuDrawParam()->SetPathLength(300);
  EXPECT_EQ(d.menu.actionGeometry(d.path).width(), 320);
  d.menu.MenuDrawParam()->GradationBar.SetEnabled(false);
  EXPECT_EQ(d.menu.actionGeometry(d.path).width(), 312);
  d.menu.hide();
}

// One rendered open menu: the gradient ends, the side bar and the selection frame.
TEST(DrawMenus, RenderedMenuShowsGradientsBarFrameAndSeparator) {
  DocumentPopup d;
  d.menu.popup(QPoint(10, 10));
  d.menu.setActiveAction(d.paste);
  const QImage img = d.menu.grab().toImage();

  const QRect first = d.menu.actionGeometry(d.cut);
  const QRect last = d.menu.actionGeometry(d.path);
  const int barLeft = first.left(), barRight = first.left() + 8;

  // The bar runs top to bottom from 221 to 204 down the whole column.
  EXPECT_EQ(At(img, barLeft + 3, first.top()), Gray(221));
  EXPECT_EQ(At(img, barLeft + 3, last.bottom()), Gray(204));
  // An item's background runs left to right from 221 to 204, right of the bar.
  const QRect copy = d.menu.actionGeometry(d.copy);
  EXPECT_EQ(At(img, barRight, copy.top()), Gray(221));
  EXPECT_EQ(At(img, copy.right(), copy.top()), Gray(204));
  EXPECT_EQ(At(img, copy.right(), copy.bottom()), Gray(204)); // lines reach the last row

  // The selected item: a frame of 102 around a gradient from 238 to 221.
  const QRect sel = d.menu.actionGeometry(d.paste);
  EXPECT_EQ(At(img, barRight, sel.top()), Gray(102));
  EXPECT_EQ(At(img, sel.right(), sel.bottom()), Gray(102));
  EXPECT_EQ(At(img, barRight + 1, sel.top() + 1), Gray(238));
  // The last gradient line lies under the frame; the one before is 221 or 222.
  EXPECT_GE(At(img, sel.right() - 1, sel.top() + 1).red(), 221);
  EXPECT_LE(At(img, sel.right() - 1, sel.top() + 1).red(), 222);

  // The separator: shadow at 3, highlight at 4, inset 5 pixels from the bar.
  const QRect s = d.menu.actionGeometry(d.sep);
  EXPECT_EQ(At(img, barRight + 20, s.top() + 3), QColor(160, 160, 160));
  EXPECT_EQ(At(img, barRight + 20, s.top() + 4), Gray(255));
  EXPECT_NE(At(img, barRight + 2, s.top() + 3), QColor(160, 160, 160));
  d.menu.hide();
}

TEST(DrawMenus, ASubmenuHasNoBarWithTopOnly) {
  DocumentPopup d;
  TDrawMenu *sub = d.menu.AddDrawMenu("変換(&S)");
  QAction *a = sub->addAction("一");
  QAction *b = sub->addAction("二");
  EXPECT_TRUE(d.menu.FirstLevel());
  EXPECT_FALSE(sub->FirstLevel());
  sub->popup(QPoint(10, 10));
  const QImage img = sub->grab().toImage();
  const QRect last = sub->actionGeometry(b);
  // No bar: the item's own gradient starts at its left edge (221, not the bar's 204).
  EXPECT_EQ(At(img, last.left() + 1, last.bottom()), Gray(221));
  // Measured with the bar's width all the same: TopOnly is not asked when measuring.
  const QFontMetrics fm(MeasureFont(*sub));
  EXPECT_EQ(sub->actionGeometry(a).width(),
            std::max(fm.horizontalAdvance("一   "), fm.horizontalAdvance("二   ")) + 12 + 8);
  sub->hide();
}

TEST(DrawMenus, ItemInfosCarryWhatTheRulesAsk) {
  TDrawPopupMenu menu;
  QAction *heading = menu.addAction("見出し");
  heading->setObjectName("HeadCaption");
  QActionGroup group(&menu);
  QAction *radio = menu.addAction("ラジオ");
  radio->setCheckable(true);
  radio->setChecked(true);
  group.addAction(radio);
  QAction *hidden = menu.addAction("隠れ");
  hidden->setVisible(false);
  QAction *keyed = menu.addAction("符号化");
  keyed->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_Left));
  menu.setDefaultAction(keyed);

  const auto items = menu.ItemInfos();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(MenuItemKind(items[0]), TMenuItemKind::Caption);
  EXPECT_TRUE(items[1].Checked && items[1].RadioItem);
  EXPECT_FALSE(items[2].Visible);
  EXPECT_EQ(items[3].ShortcutText, "Shift+Ctrl+Alt+Left");
  EXPECT_TRUE(items[3].Default);
}

TEST(DrawMenus, ShortcutNames) {
  struct {
    QKeySequence key;
    const char *text;
  } cases[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_N), "Ctrl+N"},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F7), "Shift+Ctrl+F7"},
      {QKeySequence(Qt::Key_F12), "F12"},
      {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Backspace), "Ctrl+Alt+BkSp"},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_Right), "Shift+Ctrl+Alt+Right"},
      {QKeySequence(), ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ShortCutToText(c.key), c.text);
}

TEST(DrawMenus, MenusAndTheirSettingsDieInEitherOrder) {
  {
    auto bar = std::make_unique<TDrawMainMenu>();
    TDrawMenu *file = bar->AddDrawMenu("ファイル(&F)");
    TDrawMenu *sub = file->AddDrawMenu("最近(&R)");
    EXPECT_TRUE(file->FirstLevel());
    EXPECT_FALSE(sub->FirstLevel());
    EXPECT_EQ(sub->MenuDrawParam(), bar->MenuDrawParam());
    delete sub; // a submenu goes first
    bar.reset();
  }
  {
    auto popup = std::make_unique<TDrawPopupMenu>();
    std::unique_ptr<TDrawMenu> orphan(new TDrawMenu(popup->MenuDrawParam(), false, "x"));
    popup.reset(); // the settings go first: the orphan falls back to the plain style
    EXPECT_EQ(orphan->MenuDrawParam(), nullptr);
    orphan->addAction("a");
    orphan->popup(QPoint(0, 0));
    orphan->grab();
    orphan->hide();
  }
}

TEST(DrawMenus, OwnerDrawOffLeavesTheDesktopsMenu) {
  DocumentPopup d;
  d.menu.MenuDrawParam()->SetOwnerDraw(false);
  d.menu.popup(QPoint(10, 10));
  EXPECT_NE(d.menu.actionGeometry(d.copy).width(), 220);
  d.menu.hide();
}

} // namespace
