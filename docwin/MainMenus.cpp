/*
 * Builds a document window's menu bar and the editor's popup menu from one table of command rows.
 * The constructor makes the top menus in a fixed order, then turns the rows for the bar and the
 * popup into actions through MakeAction, which also wires the hint, the state rule and the place.
 * A triggered action goes through Run, which calls the command at once or hands it to the window's
 * loader to wait for the text. Follow later switches the actions by rule, from the list MakeAction
 * filled. Captions are the keys of the menu and action maps, so rows, lookups and submenu hints
 * depend on the same strings.
 */
#include "docwin/MainMenus.h"

#include "docwin/CharTransformCommands.h"
#include "docwin/CodeCommands.h"
#include "docwin/CoreServices.h"
#include "docwin/EditCommands.h"
#include "docwin/EditorView.h"
#include "docwin/FileCommands.h"
#include "docwin/FileSearchDialog.h"
#include "docwin/MenuBarFocus.h"
#include "docwin/MenuBarPaint.h"
#include "docwin/PrintDocument.h"
#include "docwin/QuitAll.h"
#include "docwin/SettingsCommands.h"
#include "docwin/TMLD.h"
#include "docwin/TMain.h"
#include "docwin/TMainLoad.h"
#include "docwin/TVIForm.h"
#include "docwin/Tfind.h"
#include "jtext/CharTransforms.h"
#include "model/ReopenCodes.h"
#include "plat/qt/QtStrings.h"
#include "ui/DrawMenus.h"
#include "ui/SonEditWidget.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>

namespace {

// The menus of the menu bar in their fixed order; a menu shows only when a
// row uses it, so a feature's menu appears in its place with its first row.
const char *const kMenuOrder[] = {kFileMenu, kEditMenu, kFindMenu, kViewMenu};

// Each of these texts is both the caption shown and the key under which MenuFor finds the submenu,
// so rows meant for one submenu must name the same constant.
const char kTransformMenu[] = "選択範囲の文字列変換(&S)";
const char kReopenMenu[] = "文字コードを指定して開き直す(&E)";
const char kRareMenu[] = "普段使わないメニュー(&/)";

// The hint of a submenu's own item; one without a hint clears the panel.
std::string SubmenuHint(const QString &submenu) {
  if (submenu == plat::Utf8ToQString(kRareMenu))
    return "説明書等で指示があった場合以外は使う必要のないメニューです";
  if (submenu == plat::Utf8ToQString(kReopenMenu))
    return "文字コードを指定して、ファイルを読み込み直します";
  // The transform submenu ends up here and gets an empty hint.
  return {};
}

// Reopening the file in the `i`th code offered.
TCommandRow ReopenRow(int i) {
  // `i` is not checked, so it must be a valid index into ReopenCodes; the table asks for 0 to 4.
  const TReopenCode &code = ReopenCodes[i];
  // The row starts disabled. Follow with TCommandRule::Named switches it, together with the other
  // reopen rows, since they all carry that rule.
  return TCommandRow{.menu = kFileMenu,
                     .submenu = kReopenMenu,
                     .caption = code.caption,
                     .hint = code.hint,
                     .enabled = false,
                     .rule = TCommandRule::Named,
                     .action = ReopenCommand(code.as)};
}

// A command of the window's file commands room.
std::function<void(TMain &)> FileCommand(void (TFileCommands::*command)()) {
  // Only the member pointer is captured. The room is fetched from the window handed in when the
  // command runs, so one shared table serves every window.
  return [command](TMain &main) { (main.FileCommands().*command)(); };
}

} // namespace

// The caption is left unset, and that is how AddRow and AddPopupRow tell a separator from a
// command. With a submenu given the line goes inside it, as between the character conversions and
// the HTML commands of the transform menu.
TCommandRow SeparatorIn(const char *menu, const char *submenu) {
  return TCommandRow{.menu = menu, .submenu = submenu, .action = nullptr};
}

// The table is built on the first call and shared by all later ones, so the reference stays valid
// and a row must not hold anything that belongs to one window; actions get their TMain as an
// argument. Within a menu the order of the rows is the order of the items, and a submenu stands
// where its first row does: the reopen submenu comes right after 復帰 because ReopenRow(0) follows
// that row.
const std::vector<TCommandRow> &DocumentCommands() {
  using R = TCommandRule;
  // One command per row, laid out as a table. A row with a nullptr action
  // stands for a command of a room still to come.
  // clang-format off
  static const std::vector<TCommandRow> rows = {
      {.menu = kFileMenu, .caption = "新規(&N)", .shortcut = "Ctrl+N",
       .hint = "新しく文書を作ります", .whileLoading = true, .action = FileCommand(&TFileCommands::New)},
      {.menu = kFileMenu, .caption = "開く(&O)..", .shortcut = "Ctrl+O",
       .hint = "保存した文書を開きます", .whileLoading = true, .action = FileCommand(&TFileCommands::Open)},
      {.menu = kFileMenu, .caption = "新しい窓に新規(&M)", .shortcut = "Ctrl+Shift+N",
       .hint = "新しくウインドウを開いて新しい文書を作ります", .whileLoading = true, .action = FileCommand(&TFileCommands::NewWindow)},
      {.menu = kFileMenu, .caption = "新しい窓に開く(&R)..", .shortcut = "Ctrl+Shift+O",
       .hint = "保存した文書を新しいウインドウに開きます", .whileLoading = true, .action = FileCommand(&TFileCommands::OpenNewWindow)},
      {.menu = kFileMenu, .caption = "復帰(&R)",
       .hint = "文書を保存されている状態に戻します", .enabled = false, .action = FileCommand(&TFileCommands::Revert)},
      ReopenRow(0), ReopenRow(1), ReopenRow(2), ReopenRow(3), ReopenRow(4),
      SeparatorIn(kFileMenu),
      {.menu = kFileMenu, .caption = "上書き保存(&S)", .shortcut = "Ctrl+S",
       .hint = "作った文書を保存します", .action = FileCommand(&TFileCommands::Save)},
      {.menu = kFileMenu, .caption = "名前を付けて保存(&T)..", .shortcut = "Ctrl+Shift+S",
       .hint = "新しいファイルや他のファイルに文書を保存します", .action = FileCommand(&TFileCommands::SaveAs)},
      SeparatorIn(kFileMenu),
      {.menu = kFileMenu, .caption = "印刷(&P)..", .shortcut = "Ctrl+P",
       .hint = "文書を印刷します", .action = &PrintCommand},
      {.menu = kFileMenu, .caption = "印刷プレビュー(&V)..",
       .hint = "印刷される様子を確かめます", .action = &PreviewCommand},
      SeparatorIn(kFileMenu),
      {.menu = kFileMenu, .caption = "閉じる(&W)",
       .hint = "このウインドウを閉じます", .whileLoading = true, .action = [](TMain &main) { main.close(); }},
      {.menu = kFileMenu, .caption = "すべて閉じて終了(&X)", .shortcut = "Ctrl+Q",
       .hint = "すべてのウインドウを閉じてTorvelを終了します", .whileLoading = true, .action = &CmdQuitAll},

      {.menu = kEditMenu, .caption = "元に戻す(&U)", .shortcut = "Ctrl+Z",
       .hint = "直前の動作を取り消します", .enabled = false, .rule = R::Modified,
       .action = OnFocused(TEditOp::Undo)},
      {.menu = kEditMenu, .caption = "やり直し(&R)", .shortcut = "Ctrl+Y",
       .hint = "取り消した動作をやり直します", .enabled = false, .rule = R::Redo,
       .action = OnFocused(TEditOp::Redo)},
      SeparatorIn(kEditMenu),
      {.menu = kEditMenu, .caption = "切り取り(&X)", .shortcut = "Ctrl+X",
       .hint = "選択した文字列$STを切り取ります", .enabled = false, .rule = R::Selection,
       .action = OnFocused(TEditOp::Cut)},
      {.menu = kEditMenu, .caption = "コピー(&C)", .shortcut = "Ctrl+C",
       .hint = "選択した文字列$STをコピーします", .enabled = false, .rule = R::Selection,
       .action = OnFocused(TEditOp::Copy)},
      {.menu = kEditMenu, .caption = "貼り付け(&V)", .shortcut = "Ctrl+V",
       .hint = "コピーした文字列$CTを貼り付けます", .action = OnFocused(TEditOp::Paste)},
      {.menu = kEditMenu, .submenu = kTransformMenu, .caption = "全角カタカナ→ひらがな変換(&H)",
       .shortcut = "Ctrl+F6", .hint = "選択範囲内の全角カタカナをひらがなに変換します",
       .action = Transforming(&KatakanaToHiragana)},
      {.menu = kEditMenu, .submenu = kTransformMenu, .caption = "ひらがな→全角カタカナ変換(&K)",
       .shortcut = "Ctrl+F7", .hint = "選択範囲内のひらがなを全角カタカナに変換します",
       .action = Transforming(&HiraganaToKatakana)},
      {.menu = kEditMenu, .submenu = kTransformMenu, .caption = "全角カタカナ→半角カタカナ変換(&S)",
       .shortcut = "Ctrl+F8", .hint = "選択範囲内の全角のカタカナを半角にします",
       .action = Transforming(&FullKanaToHalf)},
      {.menu = kEditMenu, .submenu = kTransformMenu, .caption = "半角カタカナ→全角カタカナ変換(&W)",
       .shortcut = "Ctrl+Shift+F7", .hint = "選択範囲内の半角のカタカナを全角にします",
       .action = Transforming(&HalfKanaToFull)},
      {.menu = kEditMenu, .submenu = kTransformMenu, .caption = "全角英数→半角英数(&1)",
       .shortcut = "Ctrl+F10", .hint = "選択範囲内の全角英数を半角にします",
       .action = Transforming(&FullAlnumToHalf)},
      {.menu = kEditMenu, .submenu = kTransformMenu, .caption = "半角英数→全角英数(&2)",
       .shortcut = "Ctrl+F9", .hint = "選択範囲内の半角英数を全角にします",
       .action = Transforming(&HalfAlnumToFull)},
      SeparatorIn(kEditMenu, kTransformMenu),
      {.menu = kEditMenu, .submenu = kTransformMenu, .caption = "HTML特殊文字のエンコード(&E)",
       .shortcut = "Ctrl+Shift+Alt+Left", .action = Transforming(&HtmlEncode)},
      {.menu = kEditMenu, .submenu = kTransformMenu, .caption = "HTML特殊文字のデコード(&D)",
       .shortcut = "Ctrl+Shift+Alt+Right", .action = Transforming(&HtmlDecode)},
      {.menu = kEditMenu, .submenu = kTransformMenu, .caption = "HTMLタグの削除(&T)",
       .shortcut = "Ctrl+Alt+Backspace", .action = Transforming(&StripHtmlTags)},
      {.menu = kEditMenu, .caption = "新規に複製(&W)",
       .hint = "新しいウインドウを開き現在選択されている文字列を貼り付けます",
       .action = FileCommand(&TFileCommands::Duplicate)},
      {.menu = kEditMenu, .caption = "ファイルから挿入(&F)..",
       .hint = "カーソルの位置に他の文書を挿入します", .action = FileCommand(&TFileCommands::InsertFromFile)},
      SeparatorIn(kEditMenu),
      {.menu = kEditMenu, .caption = "全て選択(&A）", .shortcut = "Ctrl+A",
       .hint = "文字列を全て選択します", .action = OnFocused(TEditOp::SelectAll)},
      {.menu = kEditMenu, .caption = "選択解除(&D)", .shortcut = "Ctrl+D",
       .hint = "文字列の選択を解除します", .action = OnFocused(TEditOp::Deselect)},

      {.menu = kFindMenu, .caption = "検索(&F)..", .shortcut = "Ctrl+F",
       .hint = "指定した文字列を探します", .action = &CmdShowFind},
      {.menu = kFindMenu, .caption = "置換(&R)..", .shortcut = "Ctrl+R",
       .hint = "指定した文字列を他の文字列に置き換えます", .action = &CmdShowReplace},
      {.menu = kFindMenu, .caption = "下へ検索(&D)", .shortcut = "F3",
       .hint = "検索を下へ進めます", .action = &CmdFindDown},
      {.menu = kFindMenu, .caption = "上へ検索(&U)", .shortcut = "Shift+F3",
       .hint = "検索を上へ進めます", .action = &CmdFindUp},
      {.menu = kFindMenu, .caption = "最初を検索(&S)", .shortcut = "Ctrl+F3",
       .hint = "最初の位置を検索します", .action = &CmdFindFromTop},
      {.menu = kFindMenu, .caption = "ファイルから検索(&G)..", .shortcut = "Ctrl+Shift+F",
       .hint = "フォルダ内のファイルから文字列を探します", .action = &CmdSearchInFiles},
      SeparatorIn(kFindMenu),
      {.menu = kFindMenu, .caption = "指定行に移動(&J)..", .shortcut = "Ctrl+J",
       .hint = "指定した行に移動します", .action = &GotoLineCommand},
      {.menu = kFindMenu, .caption = "カーソル位置の文字の情報(&I)", .shortcut = "Ctrl+Shift+I",
       .hint = "カーソル位置の文字のUnicode、Shift-JISのコードとJISの区点を表示します",
       .action = &CmdShowCaretChar},

      {.menu = kViewMenu, .caption = "次のウインドウを表示(&W)", .shortcut = "F12",
       .action = &TMain::CmdNextWindow},
      SeparatorIn(kViewMenu),
      {.menu = kViewMenu, .caption = "拡大(&I)", .shortcut = "Ctrl++", .alternates = "Ctrl+=",
       .hint = "文字を大きく表示します", .action = &CmdZoomIn},
      {.menu = kViewMenu, .caption = "縮小(&O)", .shortcut = "Ctrl+-",
       .hint = "文字を小さく表示します", .action = &CmdZoomOut},
      {.menu = kViewMenu, .caption = "元の大きさ(&Z)", .shortcut = "Ctrl+0",
       .hint = "文字を設定の大きさで表示します", .action = &CmdZoomReset},
      SeparatorIn(kViewMenu),
      {.menu = kViewMenu, .caption = "サイドバーを表示(&S)",
       .hint = "チェックするとサイドバーが表示されます", .checkable = true, .checked = true,
       .rule = R::SideBarShown, .action = &TMain::ChangeSBV},
      {.menu = kViewMenu, .caption = "Notepadモード(&N)",
       .hint = "Notepad（＝メモ帳）風に一部の設定を変更します", .action = &CmdNotepadMode},
      {.menu = kViewMenu, .caption = "初期設定(&C)..",
       .hint = "初期設定を行います", .action = &CmdSettingsDialog},
      SeparatorIn(kViewMenu),
      {.menu = kViewMenu, .submenu = kRareMenu, .caption = "イニファイルの表示(&D)",
       .action = &CmdShowSettingsFile},
      {.menu = kViewMenu, .submenu = kRareMenu, .caption = "アンインストールして強制終了(&U)",
       .action = &CmdUninstall},

      // The editor's popup menu: it always acts on MainEdit.
      {.menu = kEditPopup, .caption = "切り取り(&X)", .hint = "選択した文字列$STを切り取ります",
       .enabled = false, .rule = R::Selection, .action = OnMainEdit(TEditOp::Cut)},
      {.menu = kEditPopup, .caption = "コピー(&C)", .hint = "選択した文字列$STをコピーします",
       .enabled = false, .rule = R::Selection, .action = OnMainEdit(TEditOp::Copy)},
      {.menu = kEditPopup, .caption = "貼り付け(&V)", .hint = "コピーされた文字列$CTを貼り付けます",
       .action = OnMainEdit(TEditOp::Paste)},
      SeparatorIn(kEditPopup),
      {.menu = kEditPopup, .caption = "選択(&A)", .hint = "文字列を全て選択します",
       .action = &ToggleSelectAll},

      // The tool bar: its buttons act on MainEdit.
      {.menu = kToolBar, .caption = "新規", .hint = "新規|新しく文書を作ります",
       .name = "ToolButton12", .image = 14, .whileLoading = true, .action = FileCommand(&TFileCommands::New)},
      {.menu = kToolBar, .caption = "開く", .hint = "開く|保存した文書を開きます",
       .name = "ToolButton10", .image = 1, .whileLoading = true, .action = FileCommand(&TFileCommands::Open)},
      {.menu = kToolBar, .caption = "上書保存", .hint = "上書保存|作った文書を保存します",
       .name = "ToolButton4", .image = 2, .action = FileCommand(&TFileCommands::Save)},
      SeparatorIn(kToolBar),
      {.menu = kToolBar, .caption = "切り取り", .hint = "切り取り|選択した文字列$STを切り取ります",
       .enabled = false, .name = "CutB", .image = 3, .rule = R::Selection,
       .action = OnMainEdit(TEditOp::Cut)},
      {.menu = kToolBar, .caption = "コピー",
       .hint = "コピー|$STをコピーします|選択した文字列$STをコピーします",
       .enabled = false, .name = "CopyB", .image = 4, .rule = R::Selection,
       .action = OnMainEdit(TEditOp::Copy)},
      {.menu = kToolBar, .caption = "貼り付け", .hint = "貼り付け|コピーした文字列$CTを貼り付けます",
       .name = "PasteB", .image = 5, .action = OnMainEdit(TEditOp::Paste)},
      SeparatorIn(kToolBar),
      {.menu = kToolBar, .caption = "元に戻す", .hint = "元に戻す|直前の動作を取り消します",
       .enabled = false, .name = "UndoB", .image = 6, .rule = R::Modified,
       .action = OnMainEdit(TEditOp::Undo)},
      {.menu = kToolBar, .caption = "やり直し", .hint = "やり直し|取り消した動作をやり直します",
       .enabled = false, .name = "RedoB", .image = 7, .rule = R::Redo,
       .action = OnMainEdit(TEditOp::Redo)},
      SeparatorIn(kToolBar),
      {.menu = kToolBar, .caption = "検索", .hint = "検索|指定した文字列を探します",
       .name = "ToolButton3", .image = 8, .action = &CmdShowFind},
      {.menu = kToolBar, .caption = "下へ検索", .hint = "下へ検索|検索を下へ進めます",
       .name = "ToolButton6", .image = 9, .action = &CmdFindDown},
      {.menu = kToolBar, .caption = "上へ検索", .hint = "上へ検索|検索を上へ進めます",
       .name = "ToolButton7", .image = 10, .action = &CmdFindUp},
      {.menu = kToolBar, .caption = "置換", .hint = "置換|指定した文字列を他の文字列に置き換えます",
       .name = "ToolButton11", .image = 11, .action = &CmdShowReplace},
      SeparatorIn(kToolBar),
      {.menu = kToolBar, .caption = "初期設定", .hint = "初期設定|初期設定を行います",
       .name = "ToolButton5", .image = 13, .action = &CmdSettingsDialog},
      {.menu = kToolBar, .caption = "サイドバーを表示",
       .hint = "サイドバーを表示|チェックするとサイドバーが表示されます", .checkable = true,
       .checked = true, .name = "SVB", .image = 12, .rule = R::SideBarShown,
       .action = &TMain::ChangeSBV},

      {.menu = kAboutBar, .caption = "アプリケーション情報",
       .hint = "アプリケーション情報|アプリケーションの情報を表示します",
       .name = "ToolButton13", .image = 16, .action = &ShowAbout},
  };
  // clang-format on
  return rows;
}

// Whatever is not one of the three places listed counts as a menu of the bar. A new place outside
// the bar has to be added here, or AddRow would make a top menu with its name.
bool InMenuBar(const TCommandRow &row) {
  // The comparison goes through QString, so it is the characters that must match and not the
  // addresses of the two strings.
  for (const char *place : {kToolBar, kEditPopup, kAboutBar})
    if (QString(row.menu) == place) return false;
  return true;
}

// Keeps what stands before the first '|': "新規|新しく文書を作ります" gives "新規". Without a '|' find returns
// npos, and substr then gives the whole hint; an empty hint stays empty.
std::string ShortHint(const std::string &hint) {
  return hint.substr(0, hint.find('|'));
}

// The bar and the popup get the owner as their parent. The handlers connected below capture
// `this`, so this object has to live as long as its menus can still send signals.
TMainMenus::TMainMenus(TMain &owner, TCoreServices &core, const std::vector<TCommandRow> &rows)
    : FOwner(owner), FCore(core) {
  FBar = new TDocumentMenuBar(&owner);
  FBar->setObjectName("MainMenu");
  ApplyDocumentMenuLook(*FBar->MenuDrawParam());
  FPopup = new TDrawPopupMenu(&owner);
  FPopup->setObjectName(kEditPopup);
  ApplyDocumentMenuLook(*FPopup->MenuDrawParam());
  // This first pass settles the order of the bar before any row is added. A row that names a menu
  // missing from kMenuOrder still gets one, but only in the second pass, to the right of these.
  for (const char *menu : kMenuOrder)
    if (std::any_of(rows.begin(), rows.end(),
                    [menu](const TCommandRow &row) { return QString(row.menu) == menu; }))
      TopMenu(menu);
  for (const TCommandRow &row : rows) {
    // Rows of the tool bar and the about bar match neither test, so no action is made for them in
    // this loop.
    if (QString(row.menu) == kEditPopup)
      AddPopupRow(row);
    else if (InMenuBar(row))
      AddRow(row);
  }
}

// Only rows of the menu bar are in this map, under their full caption with its '&' mark and dots.
// "切り取り(&X)" is used by the Edit menu and by the popup, and the action returned is the Edit
// menu's. An unknown caption gives null.
QAction *TMainMenus::Action(const QString &caption) const {
  auto found = FActions.find(caption);
  return found == FActions.end() ? nullptr : found->second;
}

QMenu *TMainMenus::Menu(const QString &caption) const {
  return FoundMenu(caption);
}

// Top menus and submenus share this one map, so a caption finds either kind. TopMenu and MenuFor
// take null as the sign that the menu has yet to be made.
TDrawMenu *TMainMenus::FoundMenu(const QString &caption) const {
  auto found = FMenus.find(caption);
  return found == FMenus.end() ? nullptr : found->second;
}

// A closed menu leaves no hint behind, so the panel goes back to what it
// shows without one.
TDrawMenu *TMainMenus::TopMenu(const char *caption) {
  // The constructor and every AddRow come through here. Returning the menu already made keeps the
  // signals below connected once per menu, not once per row.
  if (TDrawMenu *menu = FoundMenu(plat::Utf8ToQString(caption))) return menu;
  TDrawMenu *menu = FBar->AddDrawMenu(plat::Utf8ToQString(caption));
  QObject::connect(menu, &QMenu::aboutToHide, &FOwner, [this] { ClearHint(); });
  // The bar draws its item as selected while the drop-down is open.
  QObject::connect(menu, &QMenu::aboutToShow, FBar, [this] { FBar->update(); });
  // update() only queues a repaint, so the bar is drawn when the event loop runs again and the
  // menu has finished closing.
  QObject::connect(menu, &QMenu::aboutToHide, FBar, [this] { FBar->update(); });
  // The target is passed as a function, so it is worked out when it is asked for and not while the
  // menus are built. MainEdit stands in when the window has no focused control to name.
  ReturnFocusAfterMenu(*FBar, *menu, [this]() -> QWidget * {
    QWidget *control = FOwner.FocusedControl();
    return control ? control : FOwner.MainEdit;
  });
  FMenus[plat::Utf8ToQString(caption)] = menu;
  return menu;
}

TDrawMenu *TMainMenus::MenuFor(const TCommandRow &row) {
  TDrawMenu *top = TopMenu(row.menu);
  if (!row.submenu) return top;
  // The search goes by the submenu's caption alone, without its top menu. Two top menus therefore
  // cannot each have a submenu of the same caption: the rows of both would land in the one made
  // first.
  if (TDrawMenu *sub = FoundMenu(plat::Utf8ToQString(row.submenu))) return sub;
  // The submenu is made with the first row that names it, which fixes its position among the items
  // of the top menu.
  TDrawMenu *sub = top->AddDrawMenu(plat::Utf8ToQString(row.submenu));
  // The submenu's item is hovered like any other: it shows its own hint, or
  // none, never the one of the item hovered before it.
  ShowHintOnHover(sub->menuAction(), SubmenuHint(plat::Utf8ToQString(row.submenu)));
  FMenus[plat::Utf8ToQString(row.submenu)] = sub;
  return sub;
}

void TMainMenus::AddRow(const TCommandRow &row) {
  QMenu *menu = MenuFor(row);
  // MenuFor has already run, so a separator reaches its submenu as a command does. Returning here
  // keeps separators out of FActions, FRuled and FPlaced.
  if (!row.caption) {
    menu->addSeparator();
    return;
  }
  QAction *action = MakeAction(row, menu);
  menu->addAction(action);
  // The first action keeps the caption. A later row with the same caption still appears in its
  // menu, but Action() does not find it.
  if (!FActions.count(plat::Utf8ToQString(row.caption)))
    FActions[plat::Utf8ToQString(row.caption)] = action;
}

// Popup rows go straight into FPopup: a submenu named in the row is not looked at, and the action
// is not entered in FActions. MakeAction still notes its rule, so it follows the editor's state
// along with the bar's items.
void TMainMenus::AddPopupRow(const TCommandRow &row) {
  if (!row.caption) {
    FPopup->addSeparator();
    return;
  }
  FPopup->addAction(MakeAction(row, FPopup));
}

// The action belongs to `parent` and is deleted with it. Putting it into a menu is left to the
// caller.
QAction *TMainMenus::MakeAction(const TCommandRow &row, QObject *parent) {
  auto *action = new QAction(plat::Utf8ToQString(row.caption), parent);
  // The row's main key goes first because Qt treats the first of the list as the primary shortcut,
  // the one a menu displays. The zoom-in row gives the list Ctrl++, Ctrl+=, and either key
  // triggers it.
  QList<QKeySequence> keys = {QKeySequence(plat::Utf8ToQString(row.shortcut))};
  // `alternates` is read through its pointer, so a row without any needs an empty string here and
  // not null.
  if (*row.alternates) keys += QKeySequence::listFromString(plat::Utf8ToQString(row.alternates));
  action->setShortcuts(keys);
  // An empty std::function counts as false, so a row with a nullptr action starts disabled even
  // when it says enabled.
  action->setEnabled(row.enabled && row.action);
  // This comes before setChecked because a check state has meaning only on a checkable action; the
  // side bar's row starts out ticked this way.
  action->setCheckable(row.checkable);
  action->setChecked(row.checked);
  // The tool tip gets the short part only, while hovering passes on the whole hint.
  action->setToolTip(plat::Utf8ToQString(ShortHint(row.hint)));
  if (row.name) action->setObjectName(row.name);
  ShowHintOnHover(action, row.hint);
  // The handler takes copies of the function and the flag, so it does not depend on the row
  // afterwards. With the window as the context object, Qt drops the connection when the window is
  // destroyed.
  if (row.action)
    QObject::connect(action, &QAction::triggered, &FOwner,
                     [this, run = row.action, now = row.whileLoading] { Run(run, now); });
  // A command still to come stays disabled whatever its rule says.
  if (row.rule != TCommandRule::None && row.action) FRuled.emplace_back(row.rule, action);
  // Disabled actions are noted too, so ActionsOf also lists commands that cannot be used at the
  // moment.
  FPlaced.emplace_back(row.menu, action);
  return action;
}

// While a file loads, a command that needs the document waits for it: the
// text it would act on is not there yet.
void TMainMenus::Run(const std::function<void(TMain &)> &run, bool whileLoading) {
  // RunTelling is applied twice on purpose. The outer call covers a command run at once and the
  // handing over to the loader; a command that waits may run after that call has returned, so it
  // needs one of its own.
  RunTelling(FCore, [&] {
    // Rows marked whileLoading, such as New, Open and Close, go this way and never wait. Save is
    // not marked, so it takes the loader's way below.
    if (whileLoading) return run(FOwner);
    // `run` is captured by value because the caller's reference may be gone by the time the load
    // ends. The command is not given up during a load, only put off.
    FOwner.Loader().WhenLoaded([this, run] { RunTelling(FCore, [&] { run(FOwner); }); });
  });
}

// The hint is copied into the connection and handed over whole, with its '|' parts and its $ST or
// $CT marks. This happens on each hover and not once when the menus are built, so the text can fit
// the moment.
void TMainMenus::ShowHintOnHover(QAction *action, const std::string &hint) {
  QObject::connect(action, &QAction::hovered, &FOwner,
                   [this, hint] { RunTelling(FCore, [&] { FCore.SubstituteHint(hint); }); });
}

// An empty hint takes the same way as a hovered item's. Only top menus call this as they close:
// MenuFor connects no such signal, so closing a submenu alone leaves the hint as it is.
void TMainMenus::ClearHint() {
  RunTelling(FCore, [&] { FCore.SubstituteHint({}); });
}

// One call reaches every action noted under the rule, wherever it is placed. With the rows of
// DocumentCommands, the constructor notes four actions under Selection, Cut and Copy in the Edit
// menu and again in the popup, and Follow(Selection, true) enables all four. Actions without a
// rule are not in FRuled and keep their state.
void TMainMenus::Follow(TCommandRule rule, bool on) {
  for (auto &[r, action] : FRuled) {
    if (r != rule) continue;
    // This rule sets the tick and leaves the item enabled, so the side bar can be switched either
    // way. setChecked sends toggled but not triggered, so following the state does not run the
    // command again.
    if (rule == TCommandRule::SideBarShown)
      action->setChecked(on);
    else
      action->setEnabled(on);
  }
}

// The actions come in the order in which they were made, which for the menus is the order of the
// rows. A place without actions gives an empty list. The pointers are borrowed, as each action
// belongs to the parent it was made with.
std::vector<QAction *> TMainMenus::ActionsOf(const char *place) const {
  std::vector<QAction *> out;
  for (const auto &[where, action] : FPlaced)
    if (where == place) out.push_back(action);
  return out;
}
