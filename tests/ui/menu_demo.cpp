// A small window with the interface components: the document window's
// gradient menus, a message strip and a file drop target. Run it to look at
// the menus by hand, or with --show-menu to open the edit menu and its
// conversion submenu (--show-file: the file menu, --show-popup: a context
// menu with the default settings); --screenshot FILE then saves the whole screen (under
// Xvfb, what the X server shows) and quits.

#include "ui/DrawMenus.h"
#include "ui/DropDst.h"
#include "ui/wfInfoCore.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <iostream>

namespace {

// Both the menus of the bar and the context menu get their items here. An empty key sequence
// leaves the item without a shortcut. The caption bytes are read as UTF-8, so the source file must
// stay in that encoding.
void AddItem(QMenu *menu, const char *caption, QKeySequence key = {}, bool enabled = true) {
  QAction *a = menu->addAction(QString::fromUtf8(caption));
  a->setShortcut(key);
  a->setEnabled(enabled);
}

// Fills the bar and returns the edit menu, which main needs later for ShowEditMenu and for the
// close-up. The order of the menus matters: the file menu is opened as action 0 of the bar and the
// edit menu as action 1.
TDrawMenu *BuildMenus(TDrawMainMenu *bar) {
  ApplyDocumentMenuLook(*bar->MenuDrawParam());
  TDrawMenu *file = bar->AddDrawMenu("ファイル(&F)");
  AddItem(file, "新規(&N)", QKeySequence(Qt::CTRL | Qt::Key_N));
  AddItem(file, "開く(&O)..", QKeySequence(Qt::CTRL | Qt::Key_O));
  AddItem(file, "復帰(&R)", {}, false);
  file->addSeparator();
  // Separators count as actions too, so this long path is number 4 of the file menu (three items,
  // a separator, then this one). --show-file highlights it by that number.
  AddItem(file, "/home/user/文書/とても長いフォルダの名前/その下のフォルダ/メモ.txt");
  AddItem(file, "/tmp/a.txt");
  file->addSeparator();
  AddItem(file, "閉じる(&W)");

  TDrawMenu *edit = bar->AddDrawMenu("編集(&E)");
  AddItem(edit, "元に戻す(&U)", QKeySequence(Qt::CTRL | Qt::Key_Z), false);
  AddItem(edit, "やり直し(&R)", QKeySequence(Qt::CTRL | Qt::Key_Y), false);
  edit->addSeparator();
  AddItem(edit, "切り取り(&X)", QKeySequence(Qt::CTRL | Qt::Key_X));
  AddItem(edit, "コピー(&C)", QKeySequence(Qt::CTRL | Qt::Key_C));
  AddItem(edit, "貼り付け(&V)", QKeySequence(Qt::CTRL | Qt::Key_V));
  // ShowEditMenu recognises this entry by its having a submenu, so it should stay the one submenu
  // of the edit menu.
  TDrawMenu *conv = edit->AddDrawMenu("選択範囲の文字列変換(&S)");
  AddItem(conv, "全角カタカナ→ひらがな変換(&H)", QKeySequence(Qt::CTRL | Qt::Key_F6));
  AddItem(conv, "半角カタカナ→全角カタカナ変換(&W)",
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F7));
  conv->addSeparator();
  AddItem(conv, "HTML特殊文字のエンコード(&E)",
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_Left));
  AddItem(conv, "HTML特殊文字のデコード(&D)",
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_Right));
  AddItem(edit, "新規に複製(&W)");
  edit->addSeparator();
  AddItem(edit, "全て選択(&A）", QKeySequence(Qt::CTRL | Qt::Key_A));

  TDrawMenu *view = bar->AddDrawMenu("表示(&V)");
  AddItem(view, "次のウインドウを表示(&W)", QKeySequence(Qt::Key_F12));
  QAction *side = view->addAction("サイドバーを表示(&S)");
  side->setCheckable(true);
  side->setChecked(true);
  TDrawMenu *rare = view->AddDrawMenu("普段使わないメニュー(&/)");
  AddItem(rare, "イニファイルの表示(&D)");
  return edit;
}

// Opens both menus by hand, without mouse or keyboard. The window must be on screen first, since
// the positions come from its laid-out menu bar. popup() returns at once, unlike exec(), so the
// steps after it run while the menu is open.
void ShowEditMenu(QMainWindow &w, TDrawMainMenu *bar, TDrawMenu *edit) {
  QAction *editItem = bar->actions().at(1);
  edit->popup(w.mapToGlobal(bar->actionGeometry(editItem).bottomLeft()));
  QAction *convItem = nullptr;
  // Plain items and separators have no menu, so the loop ends with the conversion entry. Without
  // any submenu convItem would stay null and the lines below would dereference it.
  for (QAction *a : edit->actions())
    if (a->menu()) convItem = a;
  edit->setActiveAction(convItem);
  auto *conv = static_cast<QMenu *>(convItem->menu());
  const QRect g = edit->actionGeometry(convItem);
  // The submenu's top left corner goes to the right edge of its entry, level with the entry's top.
  conv->popup(edit->mapToGlobal(QPoint(g.right(), g.top())));
  conv->setActiveAction(conv->actions().at(1));
}

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  bool showMenu = false, showPopup = false, showFile = false;
  QString screenshot;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == "--show-menu") showMenu = true;
    if (arg == "--show-popup") showPopup = true;
    if (arg == "--show-file") showFile = true;
    // Taking the file name with ++i keeps it from being read as an option in the next round. As
    // the last argument, without a name, the option is ignored.
    if (arg == "--screenshot" && i + 1 < argc) screenshot = QString::fromLocal8Bit(argv[++i]);
  }
  QFont font("IPAGothic");
  // A size in pixels, unlike one in points, does not change with the screen's resolution.
  font.setPixelSize(13);
  app.setFont(font);

  QMainWindow w;
  w.setWindowTitle("Torvel");
  w.resize(674, 467);
  auto *bar = new TDrawMainMenu(&w);
  w.setMenuBar(bar);
  TDrawMenu *edit = BuildMenus(bar);

  auto *central = new QWidget(&w);
  auto *layout = new QVBoxLayout(central);
  layout->addWidget(new QLabel("ここにファイルをドロップしてください", central), 1);
  auto *strip = new TwfInfoCore(central);
  strip->CCTextColor = RGB(68, 34, 0);
  layout->addWidget(strip);
  w.setCentralWidget(central);
  strip->Add("起動しました（3秒で消えます）", 3000, false, 0);
  // Only messages added as clickable get here. The start-up message above is not, the ones for
  // dropped files are.
  strip->OnClickLabel = [](TwfInfoCore *s, PMesDt m) { s->Tell(m->Label->text().toStdString()); };

  auto *drop = new TDropDst(&w);
  drop->SetTarget(htForm);
  // The pointer is captured by value, and the strip lives as long as the window's central widget.
  // Time 0 lets each file's message stay.
  drop->OnFileDrop = [strip](TDropDst *, const std::vector<std::string> &files, int x, int y) {
    for (const std::string &f : files)
      strip->Add(f + " (" + std::to_string(x) + ", " + std::to_string(y) + ")", 0, true, 0);
  };
  w.show();

  // The timers fire only inside app.exec(), by which time the window has been shown. The lambdas
  // may hold main's locals by reference because main does not return before exec() does.
  if (showMenu) QTimer::singleShot(300, [&] { ShowEditMenu(w, bar, edit); });
  if (showFile)
    QTimer::singleShot(300, [&] {
      QAction *fileItem = bar->actions().at(0);
      auto *file = static_cast<QMenu *>(fileItem->menu());
      file->popup(w.mapToGlobal(bar->actionGeometry(fileItem).bottomLeft()));
      file->setActiveAction(file->actions().at(4));
    });
  // A context menu with the settings' own defaults: a white-to-blue bar with
  // its caption, magenta selection and a heading row.
  TDrawPopupMenu popup(&w);
  popup.MenuDrawParam()->GradationBar.Caption = "Torvel";
  QAction *heading = popup.addAction("見出しの行");
  heading->setObjectName("HeadingCaption");
  AddItem(&popup, "切り取り(&X)", {}, false);
  AddItem(&popup, "コピー(&C)");
  AddItem(&popup, "貼り付け(&V)");
  popup.addSeparator();
  AddItem(&popup, "選択(&A)");
  AddItem(&popup, "C:\\data\\a.txt");
  if (showPopup)
    QTimer::singleShot(300, [&] {
      popup.popup(w.mapToGlobal(QPoint(380, 200)));
      // Number 2 is the copy item, after the heading (0) and the disabled cut item (1).
      popup.setActiveAction(popup.actions().at(2));
    });
  // 1200 ms leaves the menus, opened at 300 ms, 900 ms to be painted. A shorter wait could catch
  // the screen without them.
  if (!screenshot.isEmpty())
    QTimer::singleShot(1200, [&] {
      // Window 0 stands for the whole screen. Open menus are windows of their own and would be
      // absent from a picture of w alone.
      const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
      if (!shot.save(screenshot)) std::cerr << "cannot write " << screenshot.toStdString() << "\n";
      // A close-up of the open edit menu beside it, three times as large.
      if (showMenu) {
        // An open menu is a top-level window, so its geometry is in screen coordinates and can cut
        // directly into the shot.
        const QRect menu = edit->geometry();
        // The margin adds 8 pixels each way, and the result is fitted into three times the menu's
        // bare size. A 200 x 100 menu gives a cut-out of 208 x 108, fitted into 600 x 300. The
        // fast transformation keeps the pixels' edges hard.
        shot.copy(menu.adjusted(-4, -4, 4, 4))
            .scaled(menu.size() * 3, Qt::KeepAspectRatio, Qt::FastTransformation)
            .save(screenshot + ".zoom.png");
      }
      app.quit();
    });
  return app.exec();
}
