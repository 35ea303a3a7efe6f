#include "docwin/RecentFilesMenu.h"

#include "conf/RecentFiles.h"
#include "docwin/CoreServices.h"
#include "docwin/MainMenus.h"
#include "docwin/TMain.h"
#include "docwin/TMainLoad.h"
#include "model/CaretPlace.h"
#include "plat/FileIO.h"
#include "plat/qt/QtStrings.h"
#include "ui/DrawMenus.h"
#include "ui/SonEditWidget.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

const char kMenuCaption[] = "最近使ったファイル(&F)";
const char kNone[] = "（なし）";
const char kClear[] = "一覧を消去(&C)";

// The path itself: the drawn menu shows a path item as "1). /home/u/a.txt"
// ... "10). ...", numbered by its place. A "&" of the path is no hotkey.
QString EntryCaption(const std::string &path) {
  return plat::Utf8ToQString(path).replace("&", "&&");
}

// The entry a digit key picks, from 1: "1" to "9", and "0" for the tenth.
int EntryNumberOfKey(int key) {
  if (key >= Qt::Key_1 && key <= Qt::Key_9) return key - Qt::Key_0;
  return key == Qt::Key_0 ? 10 : 0;
}

// The digit keys choose the entries by their drawn numbers, as hotkeys would:
// the entry is made the menu's current item and chosen with Enter, so the
// menus close as for any choice.
class TEntryDigits : public QObject {
public:
  explicit TEntryDigits(QMenu *menu) : QObject(menu), FMenu(menu) {
    menu->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    const int n = EntryNumberOfKey(key->key());
    const QList<QAction *> actions = FMenu->actions();
    if (n < 1 || n > actions.size() || !actions[n - 1]->data().isValid()) return false;
    FMenu->setActiveAction(actions[n - 1]);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(FMenu, &enter);
    return true;
  }

private:
  QMenu *FMenu;
};

} // namespace

TRecentFilesMenu::TRecentFilesMenu(TMain &main, TCoreServices &core) : FMain(main), FCore(core) {
  auto *file = qobject_cast<TDrawMenu *>(main.Menus().Menu(plat::Utf8ToQString(kFileMenu)));
  auto *menu = new TDrawMenu(file->MenuDrawParam(), false, plat::Utf8ToQString(kMenuCaption), file);
  menu->setObjectName("RecentFilesMenu");
  file->insertMenu(main.Menus().Action(plat::Utf8ToQString("復帰(&R)")), menu);
  FMenu = menu;
  new TEntryDigits(menu);
  QObject::connect(menu, &QMenu::aboutToShow, &main,
                   [this] { RunTelling(FCore, [&] { Fill(); }); });
  Fill();
  FListening = main.Document().Listen([this](TDocChange change) { DocumentChanged(change); });
}

void TRecentFilesMenu::Fill() {
  FMenu->clear();
  TRecentFiles *list = FCore.RecentFiles();
  if (!list || list->Entries().empty()) {
    FMenu->addAction(plat::Utf8ToQString(kNone))->setEnabled(false);
    return;
  }
  const std::vector<TRecentFile> &entries = list->Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string path = entries[i].path;
    QAction *action = FMenu->addAction(EntryCaption(path));
    action->setData(static_cast<int>(i)); // an entry, which a digit key picks
    QObject::connect(action, &QAction::triggered, &FMain,
                     [this, path] { RunTelling(FCore, [&] { OpenRecent(path); }); });
    QObject::connect(action, &QAction::hovered, &FMain,
                     [this, path] { RunTelling(FCore, [&] { FCore.SubstituteHint(path); }); });
  }
  FMenu->addSeparator();
  QAction *clear = FMenu->addAction(plat::Utf8ToQString(kClear));
  QObject::connect(clear, &QAction::triggered, &FMain, [this] {
    RunTelling(FCore, [&] {
      if (TRecentFiles *recent = FCore.RecentFiles()) {
        recent->Clear();
        FCore.SaveRecentFiles();
      }
    });
  });
}

void TRecentFilesMenu::OpenRecent(const std::string &path) {
  TRecentFiles *list = FCore.RecentFiles();
  const TRecentFile *entry = list ? list->Find(path) : nullptr;
  if (!entry) return;
  const TCaretPlace place{entry->line - 1, entry->column - 1};
  if (!plat::PathExists(path) || plat::IsFolder(path)) {
    FCore.Tell("\"" + path + "\"が見つかりません\r\n一覧から外します");
    list->Remove(path);
    FCore.SaveRecentFiles();
    return;
  }
  // Shown already: that window, as it stands.
  for (TMain *main : FCore.MainList()) {
    if (main->Document().FileName() != path) continue;
    main->raise();
    main->activateWindow();
    main->MainEdit->setFocus();
    return;
  }
  TMain *target = &FMain;
  if (FMain.TryClose(true))
    FMain.EditLoad(path);
  else if (!(target = FCore.CreateTMain(path)))
    return;
  QPointer<TMain> opened = target;
  target->Loader().AfterLoad([opened, path, place] {
    if (opened && opened->Document().FileName() == path) PutCaretAt(opened->Edit(), place);
  });
}

// The file the window shows goes first once it is on the disk (a new file
// named for a window is listed when it is saved); the caret is noted before
// the window leaves it.
void TRecentFilesMenu::DocumentChanged(TDocChange change) {
  if (change == TDocChange::Leaving) return NoteCaret();
  if (change != TDocChange::FileName) return;
  const std::string &name = FMain.Document().FileName();
  FFile = plat::PathExists(name) ? name : std::string();
  TRecentFiles *list = FCore.RecentFiles();
  if (list && list->Opened(FFile)) FCore.SaveRecentFiles();
}

void TRecentFilesMenu::NoteCaret() {
  TRecentFiles *list = FCore.RecentFiles();
  if (!list || FFile.empty()) return;
  const TCaretPlace place = CaretPlaceOf(FMain.Edit());
  if (list->Left(FFile, place.line + 1, place.column + 1)) FCore.SaveRecentFiles();
}

void TRecentFilesMenu::Closing() {
  NoteCaret();
}
