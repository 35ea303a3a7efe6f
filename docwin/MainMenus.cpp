#include "docwin/MainMenus.h"

#include "docwin/CoreServices.h"
#include "docwin/PrintDocument.h"
#include "docwin/TMLD.h"
#include "docwin/SettingsCommands.h"
#include "docwin/TMain.h"
#include "plat/qt/QtStrings.h"
#include "ui/DrawMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>

namespace {

QString Q(const char *utf8) {
  return plat::Utf8ToQString(utf8);
}

// The menus of the menu bar in their fixed order; a menu shows only when a
// row uses it, so a feature's menu appears in its place with its first row.
const char *const kMenuOrder[] = {kFileMenu, kEditMenu, kFindMenu, kViewMenu};

} // namespace

TCommandRow SeparatorIn(const char *menu, const char *submenu) {
  return TCommandRow{.menu = menu, .submenu = submenu, .action = nullptr};
}

const std::vector<TCommandRow> &DocumentCommands() {
  // One command per row, laid out as a table.
  // clang-format off
  static const std::vector<TCommandRow> rows = {
      {.menu = kFileMenu, .caption = "新規(&N)", .shortcut = "Ctrl+N",
       .hint = "新しく文書を作ります", .action = &TMain::CmdNew},
      {.menu = kFileMenu, .caption = "開く(&O)..", .shortcut = "Ctrl+O",
       .hint = "保存した文書を開きます", .action = &TMain::CmdOpen},
      {.menu = kFileMenu, .caption = "新しい窓に新規(&M)", .shortcut = "Ctrl+Shift+N",
       .hint = "新しくウインドウを開いて新しい文書を作ります", .action = &TMain::CmdNewWindow},
      {.menu = kFileMenu, .caption = "新しい窓に開く(&R)..", .shortcut = "Ctrl+Shift+O",
       .hint = "保存した文書を新しいウインドウに開きます", .action = &TMain::CmdOpenNewWindow},
      {.menu = kFileMenu, .caption = "復帰(&R)",
       .hint = "文書を保存されている状態に戻します", .enabled = false, .action = &TMain::CmdRevert},
      SeparatorIn(kFileMenu),
      {.menu = kFileMenu, .caption = "上書き保存(&S)", .shortcut = "Ctrl+S",
       .hint = "作った文書を保存します", .action = &TMain::CmdSave},
      {.menu = kFileMenu, .caption = "名前を付けて保存(&T)..", .shortcut = "Ctrl+Shift+S",
       .hint = "新しいファイルや他のファイルに文書を保存します", .action = &TMain::CmdSaveAs},
      SeparatorIn(kFileMenu),
      {.menu = kFileMenu, .caption = "印刷(&P)..", .shortcut = "Ctrl+P",
       .hint = "文書を印刷します", .action = &PrintCommand},
      SeparatorIn(kFileMenu),
      {.menu = kFileMenu, .caption = "閉じる(&W)",
       .hint = "このウインドウを閉じます", .action = &TMain::CmdClose},

      {.menu = kEditMenu, .caption = "元に戻す(&U)", .shortcut = "Ctrl+Z",
       .hint = "直前の動作を取り消します", .enabled = false, .action = &TMain::CmdUndo},
      SeparatorIn(kEditMenu),
      {.menu = kEditMenu, .caption = "新規に複製(&W)",
       .hint = "新しいウインドウを開き現在選択されている文字列を貼り付けます",
       .action = &TMain::CmdDuplicate},
      {.menu = kEditMenu, .caption = "ファイルから挿入(&F)..",
       .hint = "カーソルの位置に他の文書を挿入します", .action = &TMain::CmdInsertFromFile},

      SeparatorIn(kFindMenu),
      {.menu = kFindMenu, .caption = "指定行に移動(&J)..", .shortcut = "Ctrl+J",
       .hint = "指定した行に移動します", .action = &GotoLineCommand},

      {.menu = kViewMenu, .caption = "Notepadモード(&N)",
       .hint = "Notepad（＝メモ帳）風に一部の設定を変更します", .action = &CmdNotepadMode},
      {.menu = kViewMenu, .caption = "初期設定(&C)..",
       .hint = "初期設定を行います", .action = &CmdSettingsDialog},
      SeparatorIn(kViewMenu),
      {.menu = kViewMenu, .submenu = "普段使わないメニュー(&/)", .caption = "イニファイルの表示(&D)",
       .action = &CmdShowSettingsFile},
      {.menu = kViewMenu, .submenu = "普段使わないメニュー(&/)",
       .caption = "アンインストールして強制終了(&U)", .action = &CmdUninstall},
  };
  // clang-format on
  return rows;
}

TMainMenus::TMainMenus(TMain &owner, TCoreServices &core, const std::vector<TCommandRow> &rows)
    : FOwner(owner), FCore(core) {
  FBar = new TDrawMainMenu(&owner);
  FBar->setObjectName("MainMenu");
  ApplyDocumentMenuLook(*FBar->MenuDrawParam());
  for (const char *menu : kMenuOrder)
    if (std::any_of(rows.begin(), rows.end(),
                    [menu](const TCommandRow &row) { return QString(row.menu) == menu; }))
      TopMenu(menu);
  for (const TCommandRow &row : rows)
    AddRow(row);
}

QAction *TMainMenus::Action(const QString &caption) const {
  auto found = FActions.find(caption);
  return found == FActions.end() ? nullptr : found->second;
}

QMenu *TMainMenus::Menu(const QString &caption) const {
  return FoundMenu(caption);
}

TDrawMenu *TMainMenus::FoundMenu(const QString &caption) const {
  auto found = FMenus.find(caption);
  return found == FMenus.end() ? nullptr : found->second;
}

// A closed menu leaves no hint behind, so the panel goes back to what it
// shows without one.
TDrawMenu *TMainMenus::TopMenu(const char *caption) {
  if (TDrawMenu *menu = FoundMenu(Q(caption))) return menu;
  TDrawMenu *menu = FBar->AddDrawMenu(Q(caption));
  QObject::connect(menu, &QMenu::aboutToHide, &FOwner,
                   [this] { RunTelling(FCore, [&] { FCore.SubstituteHint({}); }); });
  FMenus[Q(caption)] = menu;
  return menu;
}

TDrawMenu *TMainMenus::MenuFor(const TCommandRow &row) {
  TDrawMenu *top = TopMenu(row.menu);
  if (!row.submenu) return top;
  if (TDrawMenu *sub = FoundMenu(Q(row.submenu))) return sub;
  TDrawMenu *sub = top->AddDrawMenu(Q(row.submenu));
  FMenus[Q(row.submenu)] = sub;
  return sub;
}

void TMainMenus::AddRow(const TCommandRow &row) {
  QMenu *menu = MenuFor(row);
  if (!row.caption) {
    menu->addSeparator();
    return;
  }
  QAction *action = menu->addAction(Q(row.caption));
  action->setShortcut(QKeySequence(Q(row.shortcut)));
  action->setEnabled(row.enabled && row.action);
  action->setCheckable(row.checkable);
  action->setChecked(row.checked);
  std::string hint = row.hint;
  QObject::connect(action, &QAction::hovered, &FOwner,
                   [this, hint] { RunTelling(FCore, [&] { FCore.SubstituteHint(hint); }); });
  if (row.action)
    QObject::connect(action, &QAction::triggered, &FOwner,
                     [this, run = row.action] { RunTelling(FCore, [&] { run(FOwner); }); });
  FActions[Q(row.caption)] = action;
}
