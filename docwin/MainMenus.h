// The command table of the document window and the menus built from it.
//
// Every command is one row: the menu it belongs to, its caption, shortcut
// and hint, whether it starts enabled (and checked), and its action. The menu
// bar is built from the rows; the tool bar will take its buttons from the
// same rows, so a command and its shortcut are named in one place only.
//
// A new command is one row in DocumentCommands() (MainMenus.cpp), in the
// place it takes in its menu:
//   {.menu = kFindMenu, .caption = "検索(&F)..", .shortcut = "Ctrl+F",
//    .hint = "指定した文字列を探します", .action = &ShowFindPage},
// where the action is a member of TMain (&TMain::ChangeSBV) or any callable
// taking the window (a function of the feature's own file, a lambda). A row
// whose action is nullptr stands for a command still to come: it is shown,
// but disabled. (A row ends with the action: -Wextra warns when the last
// fields are left out.)
#pragma once

#include <QString>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QObject;
class QMenu;
class TCoreServices;
class QToolBar;
class TDrawMainMenu;
class TDrawMenu;
class TDrawPopupMenu;
class TMain;

// The menus of the menu bar, in the order they appear.
inline constexpr char kFileMenu[] = "ファイル(&F)";
inline constexpr char kEditMenu[] = "編集(&E)";
inline constexpr char kFindMenu[] = "検索(&S)";
inline constexpr char kViewMenu[] = "表示(&V)";
// Places that are no menu of the bar: the tool bar ToolBar1, the editor's
// popup menu MainEditMenu and the small tool bar of the status bar.
inline constexpr char kToolBar[] = "ToolBar1";
inline constexpr char kEditPopup[] = "MainEditMenu";
inline constexpr char kAboutBar[] = "ToolBar3";

// What keeps a command's state in step with the window after its creation.
enum class TCommandRule {
  None,
  Selection,   // enabled exactly when MainEdit has a selection
  Modified,    // enabled while the document is modified (or its history kept across a save)
  Redo,        // enabled exactly when MainEdit can redo
  Named,       // enabled exactly when the document has a file name
  SideBarShown // checked (or held down) exactly when the side bar is shown
};

struct TCommandRow {
  const char *menu = kFileMenu;  // one of the menus above (another is added at the end)
  const char *submenu = nullptr; // a submenu of `menu` holding the command, or none
  const char *caption = nullptr; // nullptr: a separator
  const char *shortcut = "";     // QKeySequence text, "Ctrl+Shift+S"; "" for none
  const char *alternates = "";   // more shortcuts, "; " between them: "Ctrl+=; Ctrl+Shift+="
  const char *hint = "";         // "short|long" or one text; "$ST" and "$CT" are substituted
  bool enabled = true;           // at creation
  bool checkable = false;        // a check mark that toggles when chosen
  bool checked = false;          // its state at creation
  const char *name = nullptr;    // object name of a tool button ("CutB")
  int image = -1;                // a tool button's image (ToolBarIcons)
  TCommandRule rule = TCommandRule::None;
  bool whileLoading = false;           // runs at once while a file loads (else once it is loaded)
  std::function<void(TMain &)> action; // empty: not built yet (shown disabled)
};

// The rows of the document window, in menu order.
const std::vector<TCommandRow> &DocumentCommands();

// A separator row in `menu` (or its `submenu`).
TCommandRow SeparatorIn(const char *menu, const char *submenu = nullptr);
// Whether the row belongs to the menu bar (not to the tool bars or the popup).
bool InMenuBar(const TCommandRow &row);
// The short text of a hint "short|long" (the tool tip), the whole hint
// when it has no bar.
std::string ShortHint(const std::string &hint);

// The menu bar of one document window, built from command rows. Choosing a
// command runs its action on the window; an exception from it is told, never
// let out. Hovering shows the command's hint; closing a menu clears it.
class TMainMenus {
public:
  TMainMenus(TMain &owner, TCoreServices &core,
             const std::vector<TCommandRow> &rows = DocumentCommands());

  TDrawMainMenu *Bar() const { return FBar; }
  // The editor's popup menu (rows of kEditPopup).
  TDrawPopupMenu *Popup() const { return FPopup; }
  // An action for `row` owned by `parent`: its caption, shortcut, start
  // state, the hint it shows while hovered and what it runs when chosen.
  // Tool bars make their buttons' actions here, so rules reach them too.
  QAction *MakeAction(const TCommandRow &row, QObject *parent);
  // Applies a rule's new state to every action that follows it.
  void Follow(TCommandRule rule, bool on);
  // The pointer left a hinted item: the hint panel goes back to its rest.
  void ClearHint();
  // Every action of `place` (a menu, kToolBar, kEditPopup, ...) in row order.
  std::vector<QAction *> ActionsOf(const char *place) const;
  // The action with this caption (in any menu), nullptr when there is none.
  QAction *Action(const QString &caption) const;
  // The menu or submenu with this caption, nullptr when there is none.
  QMenu *Menu(const QString &caption) const;

private:
  TDrawMenu *MenuFor(const TCommandRow &row);
  TDrawMenu *TopMenu(const char *caption);
  TDrawMenu *FoundMenu(const QString &caption) const;
  void AddRow(const TCommandRow &row);
  void AddPopupRow(const TCommandRow &row);
  // While `action` is hovered the hint panel shows `hint` (empty: none).
  void ShowHintOnHover(QAction *action, const std::string &hint);
  void Run(const std::function<void(TMain &)> &run, bool whileLoading);

  TMain &FOwner;
  TCoreServices &FCore;
  TDrawMainMenu *FBar = nullptr;
  std::map<QString, TDrawMenu *> FMenus;
  std::map<QString, QAction *> FActions;
  TDrawPopupMenu *FPopup = nullptr;
  std::vector<std::pair<TCommandRule, QAction *>> FRuled;
  std::vector<std::pair<std::string, QAction *>> FPlaced; // place, action
};
