/*
 * Drives a document window through its public commands and checks the results in the caption,
 * menus, status panels, files on disk and newly made windows. The fixture supplies the window, a
 * scratch folder, and fakes for the core and the file dialog. A test queues answers and dialog
 * results first, runs a command, then reads what the fakes recorded. The same answer number means
 * different things to different questions, so it has to be read together with the command that
 * asks. Work the window posts to its event loop, such as loads off its thread, queued messages and
 * deletion on close, has to be waited for or flushed before it is checked.
 */
#include "docwin/TMain.h"
#include "tests/support/TempFiles.h"

#include "FakeCore.h"
#include "TMainFixture.h"
#include "docwin/SideBar.h"
#include "model/DocCodec.h"
#include "plat/FileIO.h"
#include "ui/DrawMenus.h"
#include "ui/wfInfoCore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// ---- the document in the window ---------------------------------------------------
// The document's own life is tested without a window (tests/model/Document*);
// here the window follows it: the caption, revert, the modified mark, undo,
// and the file dialogs it answers the document's save as with.

TEST_F(TMainTest, TheCaptionAndRevertFollowTheDocumentsName) {
  EXPECT_EQ(Main->windowTitle(), "Torvel");
  EXPECT_FALSE(Main->Menus().Action("復帰(&R)")->isEnabled());
  const std::string file = Dir.File("doc.txt");
  WriteBytes(file, "a");
  Main->EditLoad(file);
  EXPECT_EQ(Main->windowTitle().toStdString(), file + " on Torvel");
  EXPECT_TRUE(Main->Menus().Action("復帰(&R)")->isEnabled());
  // The name is deliberately not in its shortest form: the caption is expected to show the path
  // exactly as given, with "sub/.." left in. The folder sub must exist before the save, because
  // the file system looks it up while resolving the path.
  const std::string other = Dir.File("sub/../other.txt");
  fs::create_directory(Dir.File("sub"));
  // Saving under another name also renames the document, so the caption moves from doc.txt to the
  // new path without another load.
  ASSERT_TRUE(Main->Document().EditSaveToFile(other));
  EXPECT_EQ(Main->windowTitle().toStdString(), other + " on Torvel");
  Main->FileCommands().New(); // unmodified: emptied here
  EXPECT_EQ(Main->windowTitle(), "Torvel");
  EXPECT_FALSE(Main->Menus().Action("復帰(&R)")->isEnabled());
}

TEST_F(TMainTest, UnreadableFileLeavesWindowAsItWas) {
  // The text typed first gives the failed load something to lose: the text, the modified mark and
  // the missing name must all survive it.
  Type("keep");
  Main->EditLoad(Dir.File("missing.txt"));
  ASSERT_EQ(Core.Told.size(), 1u);
  EXPECT_EQ(Core.Told[0], "\"" + Dir.File("missing.txt") + "\"が開けません");
  EXPECT_EQ(Main->Edit().GetText(), "keep");
  EXPECT_EQ(Main->StatusPanels().Text(TStatusPanels::Modified), "変更あり");
  EXPECT_EQ(Main->windowTitle(), "* Torvel");
  EXPECT_FALSE(Main->Menus().Action("復帰(&R)")->isEnabled());
}

TEST_F(TMainTest, TheModifiedMarkFollowsSavesThatWorkAndOnesThatFail) {
  const std::string file = Dir.File("doc.txt");
  WriteBytes(file, "old\r\n");
  Main->EditLoad(file);
  Type("new ");
  ASSERT_EQ(Main->StatusPanels().Text(TStatusPanels::Modified), "変更あり");
  // The hook makes writes fail with the errno value it returns, here a full disk. It stays in
  // force until replaced, so the empty function set below is needed before the save that has to
  // succeed.
  plat::SetWriteFaultForTesting([](size_t) { return ENOSPC; });
  EXPECT_FALSE(Main->Document().EditSaveToFile(file));
  // A failed save must not clear the mark, or the user could close the window believing the text
  // was on disk.
  EXPECT_EQ(Main->StatusPanels().Text(TStatusPanels::Modified), "変更あり");
  plat::SetWriteFaultForTesting({});
  ASSERT_TRUE(Main->Document().EditSaveToFile(file));
  EXPECT_EQ(Main->StatusPanels().Text(TStatusPanels::Modified), "");
  // The caret is at the start after a load, so "new " lands before "old". The CR LF read from the
  // file comes back unchanged.
  EXPECT_EQ(ReadBytes(file), "new old\r\n");
}

// The caption carries the mark while the text differs from the saved one:
// typing sets it, undoing back to the saved text clears it, and with the
// history kept across a save, undo past the save sets it again and undo is
// still offered on the saved text.
TEST_F(TMainTest, TheCaptionIsMarkedWhileTheTextDiffersFromTheSavedOne) {
  const std::string file = Dir.File("doc.txt");
  WriteBytes(file, "old");
  Main->EditLoad(file);
  QAction *undo = Main->Menus().Action("元に戻す(&U)");
  Type("a");
  EXPECT_EQ(Main->windowTitle().toStdString(), "* " + file + " on Torvel");
  // This removes the one edit made since the load, which returns the text to the saved "old" and
  // leaves nothing further to undo.
  Main->Edit().Undo();
  EXPECT_EQ(Main->windowTitle().toStdString(), file + " on Torvel");
  EXPECT_FALSE(undo->isEnabled());

  // Set between the load and the save with no DoUpdate, so the save has to pick the setting up
  // from the core by itself.
  Core.Settings.KeepUndo = true;
  Type("b");
  ASSERT_TRUE(Main->Document().FileSave());
  EXPECT_EQ(Main->windowTitle().toStdString(), file + " on Torvel");
  EXPECT_TRUE(undo->isEnabled()) << "the history kept across the save";
  // The saved text is now "bold". Undo takes it back to "old", which was the saved text before but
  // no longer is, so the mark must return.
  Main->Edit().Undo();
  EXPECT_EQ(Main->Edit().GetText(), "old");
  EXPECT_EQ(Main->windowTitle().toStdString(), "* " + file + " on Torvel");
}

// The document's save as is the window's dialog "ファイルの選択 - 保存", which
// keeps its default extension until a new one is given.
TEST_F(TMainTest, SaveAsAsksTheWindowsDialog) {
  Type("a");
  // Occupies the first candidate name, so the dialog has to suggest the next free one, 新規2.txt.
  WriteBytes(Dir.File("新規1.txt"), "");
  EXPECT_FALSE(Main->Document().NewSave()); // cancelled
  ASSERT_EQ(Dialog.Requests.size(), 1u);
  // A reference into the recorded requests. It is read in full before the next save asks the
  // dialog again, since adding a request could move the stored ones.
  const TFileDialogRequest &first = Dialog.Requests[0];
  EXPECT_EQ(first.kind, TFileDialogRequest::Save);
  EXPECT_EQ(first.title, "ファイルの選択 - 保存");
  EXPECT_EQ(first.nameFilters.size(), 3);
  EXPECT_EQ(first.initialFolder, Dir.Path);
  EXPECT_EQ(first.suggestedName, "新規2.txt");
  EXPECT_EQ(first.defaultExt, "txt");
  // A result is the chosen files plus the number of the chosen filter, counted from 1. The 2 given
  // here is what arrives in Settings.FIndex.
  Dialog.Results.push_back({{Dir.File("named.htm")}, 2});
  ASSERT_TRUE(Main->Document().NewSave());
  EXPECT_EQ(ReadBytes(Dir.File("named.htm")), "a");
  EXPECT_EQ(Core.Settings.FIndex, 2);
  // No result is queued, so this one is cancelled too; it is run only to see the request. The
  // suggestion is now the document's own name, while the default extension stays txt although the
  // file was saved as .htm.
  Main->Document().NewSave();
  EXPECT_EQ(Dialog.Requests.back().suggestedName, "named.htm");
  EXPECT_EQ(Dialog.Requests.back().defaultExt, "txt");
}

TEST_F(TMainTest, MissingFolderStartsDialogsOnDesktop) {
  TempDir desktop;
  Core.Desktop = desktop.Path;
  // The remembered folder does not exist, so both the save and the open dialog have to fall back
  // to the desktop folder. The setting is in place before the window is made.
  Core.Settings.fdir = Dir.File("gone/");
  TMain *fresh = Core.NewWindow();
  // A new window starts with the real file dialog, so the fake has to be installed on it by hand;
  // otherwise the requests below would not be recorded.
  fresh->FileCommands().SetFileDialog(Dialog.Fn());
  fresh->Document().NewSave();
  EXPECT_EQ(Dialog.Requests.back().initialFolder, desktop.Path);
  fresh->FileCommands().OpenNewWindow();
  EXPECT_EQ(Dialog.Requests.back().initialFolder, desktop.Path);
}

TEST_F(TMainTest, DialogFiltersComeFromSettings) {
  // Semicolons separate the patterns in the setting, while Qt's name filters want spaces:
  // "*.txt;*.log" becomes "(*.txt *.log)" in the user-defined filter. DoUpdate carries the change
  // into the window.
  Core.Settings.FileExt = "*.txt;*.log";
  Main->DoUpdate();
  Main->FileCommands().OpenNewWindow();
  const TFileDialogRequest &req = Dialog.Requests.back();
  EXPECT_EQ(req.title, "ファイルの選択 - 開く");
  EXPECT_EQ(req.nameFilters, (QStringList{"テキストファイル (*.txt)", "ユーザー定義 (*.txt *.log)",
                                          "全てのファイル (*)"}));
}

// Said from the queue, once: the edit that found it is still under way.
TEST_F(TMainTest, AJournalThatCannotBeKeptIsToldOnce) {
  WriteBytes(Dir.File("file"), "x");
  // No folder can be created beneath a regular file, so keeping the journal fails whatever rights
  // the test runs with.
  Core.Recovery = Dir.File("file/recovery"); // a folder inside a file
  TMain *fresh = Core.NewWindow();
  fresh->Edit().TypeText("a");
  // Nothing may be said while TypeText is still on the stack; the message comes only once the
  // event loop runs.
  EXPECT_TRUE(Core.Told.empty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Core.Told.empty(); }));
  fresh->Edit().TypeText("b");
  // Gives a second queued message the chance to arrive, so the count of 1 shows that the later
  // edit stayed silent.
  QCoreApplication::processEvents();
  ASSERT_EQ(Core.Told.size(), 1u);
  EXPECT_NE(Core.Told[0].find("復元用の記録を残せません"), std::string::npos);
}

// ---- closing --------------------------------------------------------------------------

TEST_F(TMainTest, CloseEventAsksSavesSettingsAndReports) {
  Type("x");
  // Answer 3 calls the close off: the window stays registered, no settings are saved and the core
  // is not told of a close. Answer 2 below lets it close without saving the text.
  Core.Answers = {3};
  EXPECT_FALSE(Main->close());
  EXPECT_EQ(Core.SettingsSaved, 0);
  EXPECT_TRUE(Core.Closed.empty());
  ASSERT_EQ(Core.Mains.size(), 1u);

  Core.Answers = {2};
  EXPECT_TRUE(Main->close());
  EXPECT_EQ(Core.SettingsSaved, 1);
  EXPECT_EQ(Core.Closed, std::vector<TMain *>{Main});
  // Deleted on close (later, from the event loop).
  QPointer<TMain> watch(Main);
  // Qt handles a deferred delete only from the event loop that owns it, or when that event type is
  // asked for by name as here. The QPointer then turns null, which proves the window is gone
  // without touching the freed object.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
  EXPECT_TRUE(Core.Mains.empty());
}

TEST_F(TMainTest, UninstallingClosesWithoutQuestionOrSettings) {
  Type("x");
  // While uninstalling, the modified text is given up without a question, and the settings are not
  // written back.
  Core.IsUninstalling = true;
  EXPECT_TRUE(Main->close());
  EXPECT_TRUE(Core.Questions.empty());
  EXPECT_EQ(Core.SettingsSaved, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- commands ---------------------------------------------------------------------

TEST_F(TMainTest, NewEmptiesDocumentOrOpensNewWindow) {
  std::string file = Dir.File("doc.txt");
  WriteBytes(file, "a");
  Main->EditLoad(file);
  // Set to something other than a fresh window's state, so that the last check can show the code
  // surviving New while the name and the text do not.
  Main->Document().SetJCode(jciEuc);
  Type("b");
  // Answer 3 leaves this document alone and asks the core for a window with an empty file name,
  // recorded as "". Answer 2 below discards the text and empties this window instead.
  Core.Answers = {3};
  Main->FileCommands().New();
  EXPECT_EQ(Main->Edit().GetText(), "ba");
  EXPECT_EQ(Core.Created, std::vector<std::string>{""});

  Core.Answers = {2};
  Main->FileCommands().New();
  EXPECT_EQ(Main->Edit().GetText(), "");
  EXPECT_TRUE(Main->Document().FileName().empty());
  EXPECT_EQ(Main->windowTitle(), "Torvel");
  EXPECT_FALSE(Main->Menus().Action("復帰(&R)")->isEnabled());
  EXPECT_EQ(Main->Document().JCode(), jciEuc); // kept
}

TEST_F(TMainTest, OpenDiscardedThenCancelledReusesWindowNextTime) {
  Type("x");
  // Discarding comes before the dialog, so cancelling the dialog leaves an emptied window.
  // FReuseWindow remembers that, and the next open may use this window even through the command
  // that normally makes a new one.
  Core.Answers = {2};
  Main->FileCommands().Open(); // dialog cancelled
  EXPECT_EQ(Main->Edit().GetText(), "");
  EXPECT_EQ(Main->windowTitle(), "Torvel");
  EXPECT_TRUE(Main->FileCommands().FReuseWindow);

  std::string a = Dir.File("a.txt"), b = Dir.File("b.txt");
  WriteBytes(a, "A");
  WriteBytes(b, "B");
  // Two files with one window to reuse: the first loads here and clears FReuseWindow, and the
  // second goes to a new window. Only b therefore appears in Created.
  Dialog.Results.push_back({{a, b}, 2});
  Main->FileCommands().OpenNewWindow();
  EXPECT_EQ(Main->Document().FileName(), a);
  EXPECT_FALSE(Main->FileCommands().FReuseWindow);
  EXPECT_EQ(Core.Created, std::vector<std::string>{b});
  EXPECT_EQ(Core.Settings.FIndex, 2);
}

TEST_F(TMainTest, OpenAnsweredNewWindowOpensElsewhere) {
  Type("x");
  Core.Answers = {3};
  std::string a = Dir.File("a.txt");
  WriteBytes(a, "A");
  // The result is queued because answer 3 still leads to the dialog; it only sends the chosen file
  // to another window, so the unsaved "x" stays here.
  Dialog.Results.push_back({{a}, 1});
  Main->FileCommands().Open();
  EXPECT_EQ(Main->Edit().GetText(), "x");
  EXPECT_EQ(Core.Created, std::vector<std::string>{a});
  ASSERT_EQ(Core.Mains.size(), 2u);
  EXPECT_EQ(Core.Mains[1]->Edit().GetText(), "A");
}

// Revert opens the file the window's way: a large one off its thread.
TEST_F(TMainTest, RevertOpensTheFileThroughTheWindow) {
  const std::string file = Dir.File("doc.txt");
  WriteBytes(file, "saved");
  Main->EditLoad(file);
  Type("x");
  // Files below this size load at once on the window's own thread. With 0 even the five bytes of
  // "saved" take the path of a large file, which is why Loading() can be seen as true after
  // Revert.
  Main->Loader().LoadInlineBelow = 0;
  Core.Answers = {1};
  Main->FileCommands().Revert();
  EXPECT_EQ(Core.Questions.back().text, "保存されている状態に戻します");
  EXPECT_TRUE(Main->Loader().Loading());
  // Waits up to a minute, in milliseconds, while still running events, which the load needs in
  // order to hand its text to the window.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Main->Loader().Loading(); }, 60000));
  EXPECT_EQ(Main->Edit().GetText(), "saved");
  EXPECT_FALSE(Main->Edit().Modified());
}

// The reopen menu is there for a named document only, and opens the file
// the window's way: a large one off its thread, in the code named.
TEST_F(TMainTest, ReopeningInACodeGoesThroughTheWindowsLoad) {
  QAction *asEuc = Main->Menus().Action("EUC-JP(&E)");
  ASSERT_NE(asEuc, nullptr);
  EXPECT_FALSE(asEuc->isEnabled());
  const std::string file = Dir.File("doc.txt");
  WriteBytes(file, Ambiguous);
  Core.Answers = {1}; // opened as Shift-JIS
  Main->EditLoad(file);
  ASSERT_EQ(Main->Document().JCode(), jciSjis);
  EXPECT_TRUE(asEuc->isEnabled());

  // Lowered only after the first load, which had to finish inline for the checks above to see its
  // result immediately.
  Main->Loader().LoadInlineBelow = 0;
  asEuc->trigger();
  EXPECT_TRUE(Main->Loader().Loading());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Main->Loader().Loading(); }, 60000));
  EXPECT_EQ(Main->Edit().GetText(), AmbiguousAsEuc);
  EXPECT_EQ(Main->Document().JCode(), jciEuc);
  // The one question belongs to the first load, where the bytes fitted more than one code.
  // Choosing the code from the menu settles it, so the second load must not ask again.
  EXPECT_EQ(Core.Questions.size(), 1u) << "nothing asked about the code named";
}

// A large EUC-JP file (read as a stream) for the loads behind the window.
std::string LargeEucFile(const TempDir &dir) {
  const std::string file = dir.File("large.txt");
  std::string text;
  // Appends numbered lines until the text holds at least 2 MiB (2 << 20 = 2,097,152 bytes). The
  // space after the last escape also ends it, since a hex escape takes in as many hex digits as
  // follow.
  for (int i = 0; text.size() < (std::size_t{2} << 20); ++i)
    text += "\xb0\xa1\xa4\xf3 line " + std::to_string(i) + "\n";
  WriteBytes(file, text);
  return file;
}

// While the rest loads, the first page shows read-only over the editor; it
// goes once the document holds the whole text, which begins with it.
TEST_F(TMainTest, AFileLoadingBehindShowsItsFirstPageUntilItIsLoaded) {
  const std::string file = LargeEucFile(Dir);
  Main->Loader().LoadInlineBelow = 0;
  std::string page;
  bool loading = false;
  // The first page exists only during the load, so its text is copied out here for comparison
  // afterwards. The flag is taken here too, which shows that the page appeared before the load
  // ended.
  Main->Loader().OnFirstPageShown = [&](QWidget *) {
    page = Main->Loader().FirstPage()->Edit().GetText();
    loading = Main->Loader().Loading();
    EXPECT_TRUE(Main->Loader().FirstPage()->Edit().ReadOnly);
  };
  Main->EditLoad(file);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Main->Loader().Loading(); }, 60000));
  EXPECT_TRUE(loading);
  ASSERT_GT(page.size(), std::size_t{60000});
  // The page has to be an exact prefix of the final text; otherwise the text would visibly jump
  // when the page gives way to the editor.
  EXPECT_EQ(Main->Edit().GetText().substr(0, page.size()), page);
  EXPECT_EQ(Main->Loader().FirstPage(), nullptr);
}

// A command that needs the document waits for the load (it would act on the
// text the file replaces), saying so; one that leaves it (a new window, say)
// does not.
TEST_F(TMainTest, ACommandChosenWhileAFileLoadsRunsOnceItIsLoaded) {
  const std::string file = LargeEucFile(Dir);
  Main->Loader().LoadInlineBelow = 0;
  Main->EditLoad(file);
  ASSERT_TRUE(Main->Loader().Loading());
  // The size is stored plus one, so 0 can only mean that the callback has not run. Run too early,
  // on the still empty editor, it would store 1 and fail the check for 0.
  std::size_t heldThen = 0;
  Main->Loader().WhenLoaded([&] { heldThen = Main->Edit().GetText().size() + 1; });
  // The save has to be held back, as it works on the document, while the new window below opens at
  // once and raises the window count to 2 before the load is done.
  Main->Menus().Action("上書き保存(&S)")->trigger();
  Main->Menus().Action("新しい窓に新規(&M)")->trigger();
  EXPECT_EQ(Core.Mains.size(), 2u);
  const auto messages = Main->Parts().wfInfoCore1->Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back()->Label->text(),
            "ファイルを読み込んでいます。読み込みが終わってから実行します");
  EXPECT_EQ(heldThen, 0u);
  EXPECT_TRUE(Core.Questions.empty()) << "the empty document is not saved";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Main->Loader().Loading(); }, 60000));
  EXPECT_EQ(heldThen, Main->Edit().GetText().size() + 1) << "run once the text was there";
  EXPECT_EQ(Main->Document().FileName(), file);
  EXPECT_TRUE(Core.Questions.empty()) << "the loaded file is saved where it is";
}

TEST_F(TMainTest, TheCaretCharacterCommandTellsItsCodes) {
  // The expected cell number follows from the two Shift-JIS bytes. Lead byte 0x87 is 6 above 0x81,
  // and 6 * 2 + 1 gives row 13, the odd row because the second byte is below 0x9F; 0x40 is the
  // first second byte, so the cell is 1.
  Main->Edit().SetText("\x87\x40");
  Main->Menus().Action("カーソル位置の文字の情報(&I)")->trigger();
  ASSERT_EQ(Core.Told.size(), 1u);
  // A result of 0 from find means the message starts with these lines; more text may follow them.
  EXPECT_EQ(Core.Told[0].find("文字：①\r\nUnicode：U+2460\r\nShift-JIS：8740\r\nJIS区点：13区1点"),
            0u)
      << Core.Told[0];
}

TEST_F(TMainTest, DuplicateCopiesSelectionIntoUnnamedWindow) {
  std::string file = Dir.File("doc.txt");
  WriteBytes(file, "hello world");
  Main->EditLoad(file);
  Main->Edit().SelectChars(5);
  Main->FileCommands().Duplicate();
  ASSERT_EQ(Core.Mains.size(), 2u);
  TMain *copy = Core.Mains[1];
  EXPECT_EQ(copy->Edit().GetText(), "hello");
  EXPECT_TRUE(copy->Document().FileName().empty());
  EXPECT_FALSE(copy->Edit().Modified());
  // With new windows refused, the command must return quietly and leave the window count at 2.
  Core.RefuseWindows = true;
  Main->FileCommands().Duplicate(); // refused: nothing happens
  EXPECT_EQ(Core.Mains.size(), 2u);
}

TEST_F(TMainTest, InsertFromFileSelectsInsertedText) {
  Type("[]");
  // Puts the caret at column 1 of row 0, between the brackets, so the insertion has text on both
  // sides.
  Main->Edit().MoveCaretTo(1, 0, 0);
  std::string file = Dir.File("ins.txt");
  // Mixes three kinds of line end: a lone LF, a CR LF and a lone CR at the very end. The first two
  // come out as CR LF and the last is dropped. The length 5 counts p, LF, q, CR and LF.
  WriteBytes(file, std::string("p\nq\r\n", 5) + EucJp + "\r");
  Dialog.Results.push_back({{file}, 3});
  Main->FileCommands().InsertFromFile();
  // Inserted unconverted, breaks as CR LF, without the final one.
  std::string inserted = "p\r\nq\r\n" + EucJp;
  EXPECT_EQ(Main->Edit().GetText(), "[" + inserted + "]");
  EXPECT_EQ(Main->Edit().SelText(), inserted);
  // The inserted text is selected with the caret at its start, not its end: still row 0, column 1,
  // where the insertion began.
  EXPECT_EQ(Main->Edit().CaretRow(), 0);
  EXPECT_EQ(Main->Edit().CaretCol(), 1);
  EXPECT_EQ(Core.Settings.FIndex, 3);
}

TEST_F(TMainTest, InsertFromUnreadableFileTells) {
  Dialog.Results.push_back({{Dir.File("missing.txt")}, 1});
  Main->FileCommands().InsertFromFile();
  EXPECT_EQ(Core.Told.size(), 1u);
  EXPECT_EQ(Main->Edit().GetText(), "");
}

// ---- dropped files -----------------------------------------------------------------

TEST_F(TMainTest, DropTwoFilesFirstLoadsHereSecondInNewWindow) {
  std::string a = Dir.File("a.txt"), b = Dir.File("b.txt");
  WriteBytes(a, "A");
  WriteBytes(b, "B");
  // The flag says whether Ctrl was held. Without it the first file takes this unmodified window,
  // the second gets its own, and a hint tells the user about the Ctrl key.
  Main->FileCommands().FilesDropped({a, b}, false);
  EXPECT_EQ(Main->Document().FileName(), a);
  EXPECT_EQ(Main->Edit().GetText(), "A");
  EXPECT_EQ(Core.Created, std::vector<std::string>{b});
  auto messages = Main->Parts().wfInfoCore1->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]->Label->text(),
            "ヒント：Ctrlキーを押しながらドロップすれば新しいウインドウに開きます");
  EXPECT_EQ(Main->StatusPanels().Text(1),
            "ドロップしたウインドウに開く場合はCtrlキーを押さずにドロップしてください");
  // Clicking the hint shows it again as a report.
  Main->Parts().wfInfoCore1->DoProc(messages[0]);
  // The report is shown from the event loop after the click, so it has to be waited for.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Core.Told.empty(); }));
  EXPECT_EQ(Core.Told, std::vector<std::string>{
                           "ヒント：Ctrlキーを押しながらドロップすれば新しいウインドウに開きます"});
}

TEST_F(TMainTest, DropWithCtrlOpensEveryFileInNewWindows) {
  std::string a = Dir.File("a.txt");
  WriteBytes(a, "A");
  Type("x");
  // With Ctrl the current document is not replaced, so its unsaved "x" raises no question, and no
  // hint is needed about a key already in use.
  Main->FileCommands().FilesDropped({a}, true);
  EXPECT_TRUE(Core.Questions.empty());
  EXPECT_EQ(Main->Edit().GetText(), "x");
  EXPECT_EQ(Core.Created, std::vector<std::string>{a});
  EXPECT_TRUE(Main->Parts().wfInfoCore1->Messages().empty());
}

TEST_F(TMainTest, DropOnModifiedDocumentAnsweredNewWindow) {
  std::string a = Dir.File("a.txt");
  WriteBytes(a, "A");
  Type("x");
  Core.Answers = {3};
  Main->FileCommands().FilesDropped({a}, false);
  EXPECT_EQ(Main->Edit().GetText(), "x");
  EXPECT_EQ(Core.Created, std::vector<std::string>{a});
}

TEST_F(TMainTest, RealDropEventReachesWindow) {
  std::string a = Dir.File("a.txt");
  WriteBytes(a, "A");
  Main->show();
  // Drag and drop events keep only a pointer to this object, so it has to outlive both of them.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(a))});
  // Qt hands a drop to the widget that accepted the drag enter before it, so the enter event has
  // to be sent first.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Main, &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Main, &drop);
  EXPECT_EQ(Main->Document().FileName(), a);

  Main->FileCommands().SetAcceptDrops(false);
  std::string b = Dir.File("b.txt");
  WriteBytes(b, "B");
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(b))});
  QDropEvent refused(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Main, &refused);
  EXPECT_EQ(Main->Document().FileName(), a);
}

// ---- side bar, indicator, settings ---------------------------------------------------

TEST_F(TMainTest, SideBarPagesAndToggle) {
  ASSERT_EQ(Main->SideBar().Pages()->count(), 4);
  QStringList tabs;
  for (int i = 0; i < 4; ++i)
    tabs << Main->SideBar().Pages()->tabText(i);
  EXPECT_EQ(tabs, (QStringList{"テンプレート", "メモ帳", "文書情報", "保存設定"}));
  EXPECT_EQ(Main->SideBar().Pages()->tabPosition(), QTabWidget::West);
  Main->SideBar().ShowPage(3);
  EXPECT_EQ(Main->SideBar().Pages()->currentIndex(), 3);
  // isHidden() tells whether the bar itself was hidden. isVisible() would be false here in any
  // case, because the window has not been shown.
  EXPECT_FALSE(Main->SideBar().isHidden());
  Main->ChangeSBV(); // before the window is shown, as the core does
  EXPECT_TRUE(Main->SideBar().isHidden());
  Main->ChangeSBV();
  EXPECT_FALSE(Main->SideBar().isHidden());
}

TEST_F(TMainTest, ModifiedIndicatorFollowsEditor) {
  Type("x");
  EXPECT_EQ(Main->StatusPanels().Text(2), "変更あり");
  Main->Edit().Undo();
  EXPECT_FALSE(Main->Edit().Modified());
  EXPECT_EQ(Main->StatusPanels().Text(2), "");
}

TEST_F(TMainTest, DoUpdateAppliesSettings) {
  // A new window starts with its settings still to be applied. DoUpdate, or the window's first
  // activation, applies them and clears the flag.
  EXPECT_TRUE(Main->SettingsPending);
  Core.Settings.WordWrap = false;
  Core.Settings.Column = 60;
  Core.Settings.TabCount = 4;
  Core.Settings.ShowCN = true;
  Core.Settings.AutoIndent = true;
  Core.Settings.ShowEOF = true;
  Core.Settings.VStatusBar = false;
  Core.Settings.InsL = true;
  Main->DoUpdate();
  ZIvoVodu &e = Main->Edit();
  EXPECT_FALSE(e.WordWrap());
  // Without word wrap, lines can run past the edge of the window, so the editor has to offer
  // horizontal scrolling.
  EXPECT_TRUE(e.HorzScrollBar);
  EXPECT_EQ(e.Column(), 60);
  EXPECT_EQ(e.TabCount(), 4);
  EXPECT_EQ(e.TopMargin(), 14);
  EXPECT_TRUE(e.AutoIndent);
  EXPECT_TRUE(e.ShowEOF());
  EXPECT_TRUE(Main->statusBar()->isHidden());
  EXPECT_EQ(Main->StatusPanels().Text(4), "通常入力");
  EXPECT_FALSE(Main->SettingsPending);
}

TEST_F(TMainTest, InsertLockKeepsInsertMode) {
  // With the lock off, the key switches the editor from insert to overwrite, and the status panel
  // follows.
  Core.Settings.InsL = false;
  Main->Edit().Input().KeyDown(VK_INSERT, 0);
  EXPECT_EQ(Main->StatusPanels().Text(4), "上書入力");
  Core.Settings.InsL = true;
  Main->Edit().Input().KeyDown(VK_INSERT, 0);
  EXPECT_TRUE(Main->Edit().InsertMode());
  EXPECT_EQ(Main->StatusPanels().Text(4), "通常入力");
}

TEST_F(TMainTest, DestructionReportsToCore) {
  TMain *second = Core.NewWindow();
  ASSERT_EQ(Core.Mains.size(), 2u);
  // Deleted directly, without a close event, so it is the destructor that has to take the window
  // off the core's list; a pointer left there would dangle.
  delete second;
  EXPECT_EQ(Core.Mains, std::vector<TMain *>{Main});
}

// ---- the real file dialogs, answered without showing them -------------------------

TEST_F(TMainTest, SaveDialogIsSetUpAsAsked) {
  TMain *fresh = Core.NewWindow(); // keeps the real dialog
  fresh->Edit().TypeText("abc");
  Core.Settings.FIndex = 2;
  fresh->DoUpdate();
  std::string chosen = Dir.File("picked.txt");
  // Takes the place of running the dialog: it receives the prepared form, and its return value
  // counts as the dialog's result. Choices made on the form here are read back by the command
  // afterwards.
  Core.OnModal = [&](QDialog *form, TMain *owner) {
    auto *dlg = qobject_cast<QFileDialog *>(form);
    EXPECT_NE(dlg, nullptr);
    // Returns by hand because the ASSERT macros of GoogleTest only work in functions returning
    // void.
    if (!dlg) return int(QDialog::Rejected);
    EXPECT_EQ(owner, fresh);
    EXPECT_EQ(dlg->windowTitle(), "ファイルの選択 - 保存");
    EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dlg->defaultSuffix(), "txt");
    EXPECT_EQ(dlg->nameFilters().size(), 3);
    // FIndex counts from 1 and Qt's filter list from 0, so the 2 set above selects entry 1. In the
    // same way, picking entry 2 below is stored as 3.
    EXPECT_EQ(dlg->selectedNameFilter(), dlg->nameFilters()[1]);
    // absolutePath() gives no trailing slash, while the test folder's path has one, so it is added
    // before comparing.
    EXPECT_EQ(dlg->directory().absolutePath() + "/", QString::fromStdString(Dir.Path));
    EXPECT_FALSE(dlg->testOption(QFileDialog::DontConfirmOverwrite));
    dlg->selectNameFilter(dlg->nameFilters()[2]);
    dlg->selectFile(QString::fromStdString(chosen));
    return int(QDialog::Accepted);
  };
  ASSERT_TRUE(fresh->Document().NewSave());
  EXPECT_EQ(ReadBytes(chosen), "abc");
  EXPECT_EQ(Core.Settings.FIndex, 3);
}

TEST_F(TMainTest, OpenDialogTakesSeveralExistingFiles) {
  TMain *fresh = Core.NewWindow();
  std::string a = Dir.File("a.txt");
  WriteBytes(a, "A");
  Core.OnModal = [&](QDialog *form, TMain *) {
    auto *dlg = qobject_cast<QFileDialog *>(form);
    if (!dlg) return int(QDialog::Rejected);
    EXPECT_EQ(dlg->windowTitle(), "ファイルの選択 - 開く");
    EXPECT_EQ(dlg->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dlg->selectedNameFilter(), dlg->nameFilters()[0]); // FIndex 0 is the first
    dlg->selectFile(QString::fromStdString(a));
    return int(QDialog::Accepted);
  };
  fresh->FileCommands().OpenNewWindow();
  EXPECT_EQ(Core.Created, std::vector<std::string>{a});
  // The filter was left on the first entry, so the accepted dialog stores 1 in place of the
  // initial 0.
  EXPECT_EQ(Core.Settings.FIndex, 1);
}

// ---- menus and event handlers -------------------------------------------------------

QMenu *MenuTitled(TMain *main, const QString &title) {
  // Titles are compared with their "&" mnemonics included. No match gives null, which callers need
  // to check before using the menu.
  for (QAction *a : main->Menus().Bar()->actions())
    if (a->text() == title) return a->menu();
  return nullptr;
}

QAction *ActionTitled(QMenu *menu, const QString &title) {
  for (QAction *a : menu->actions())
    if (a->text() == title) return a;
  return nullptr;
}

TEST_F(TMainTest, FileMenuCaptionsAndShortcuts) {
  QMenu *file = MenuTitled(Main, "ファイル(&F)");
  ASSERT_NE(file, nullptr);
  // Each entry is flattened to "caption=shortcut" and a separator to "-", so one comparison covers
  // order, captions and keys. An entry without a shortcut ends in "=".
  QStringList got;
  for (QAction *a : file->actions())
    got << (a->isSeparator() ? QString("-") : a->text() + "=" + a->shortcut().toString());
  EXPECT_EQ(got, (QStringList{
                     "新規(&N)=Ctrl+N", "開く(&O)..=Ctrl+O", "新しい窓に新規(&M)=Ctrl+Shift+N",
                     "新しい窓に開く(&R)..=Ctrl+Shift+O", "最近使ったファイル(&F)=", "復帰(&R)=",
                     "文字コードを指定して開き直す(&E)=", "-", "上書き保存(&S)=Ctrl+S",
                     "名前を付けて保存(&T)..=Ctrl+Shift+S", "-", "印刷(&P)..=Ctrl+P",
                     "印刷プレビュー(&V)..=", "-", "閉じる(&W)=", "すべて閉じて終了(&X)=Ctrl+Q"}));
  QMenu *edit = MenuTitled(Main, "編集(&E)");
  ASSERT_NE(edit, nullptr);
  EXPECT_NE(ActionTitled(edit, "新規に複製(&W)"), nullptr);
  EXPECT_NE(ActionTitled(edit, "ファイルから挿入(&F).."), nullptr);
}

TEST_F(TMainTest, MenuCommandsRunAndShowHints) {
  std::string file = Dir.File("doc.txt");
  WriteBytes(file, "a");
  Main->EditLoad(file);
  Main->Edit().TypeText("b");
  QMenu *fileMenu = MenuTitled(Main, "ファイル(&F)");
  QAction *save = ActionTitled(fileMenu, "上書き保存(&S)");
  ASSERT_NE(save, nullptr);
  // The hint goes through the core, which substitutes and shows it.
  save->hover();
  EXPECT_EQ(Core.Hints, std::vector<std::string>{"作った文書を保存します"});
  save->trigger();
  EXPECT_EQ(ReadBytes(file), "ba");
  QAction *undo = ActionTitled(MenuTitled(Main, "編集(&E)"), "元に戻す(&U)");
  ASSERT_NE(undo, nullptr);
  // This save has dropped the undo history, unlike the one in the test that turns KeepUndo on, so
  // undo is offered again only after the next edit.
  EXPECT_FALSE(undo->isEnabled());
  Main->Edit().TypeText("c");
  EXPECT_TRUE(undo->isEnabled());
}

TEST_F(TMainTest, AClosedMenuLeavesNoHintBehind) {
  QMenu *edit = MenuTitled(Main, "編集(&E)");
  ASSERT_NE(edit, nullptr);
  // popup() returns at once, where exec() would block the test until the menu closed. The menu has
  // to be really visible before it is hidden, or hiding it would not count as closing.
  edit->popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }));
  ActionTitled(edit, "新規に複製(&W)")->hover();
  edit->hide();
  // The empty second entry is the closing menu clearing the hint that the hovered command left.
  EXPECT_EQ(Core.Hints, (std::vector<std::string>{
                            "新しいウインドウを開き現在選択されている文字列を貼り付けます", ""}));
}

TEST_F(TMainTest, FailingCommandIsReportedNotThrown) {
  // Makes the core fail to create a window with this message. The command has to catch the failure
  // and tell it, since Qt does not support exceptions passing out through its event handling.
  Core.CreateError = "no more windows";
  ActionTitled(MenuTitled(Main, "ファイル(&F)"), "新しい窓に新規(&M)")->trigger();
  EXPECT_EQ(Core.Told, std::vector<std::string>{"no more windows"});
}

TEST_F(TMainTest, ActivationReportsToCoreAndAppliesPendingSettings) {
  // Changed without calling DoUpdate, so the editor can only get the 70 columns from the
  // activation itself.
  Core.Settings.Column = 70;
  Main->show();
  Main->activateWindow();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Core.Active == Main; }));
  EXPECT_FALSE(Main->SettingsPending);
  EXPECT_EQ(Main->Edit().Column(), 70);
  // The editor is the window's focused control: the enclosure hint shows.
  EXPECT_EQ(Main->StatusPanels().Text(1), QString::fromUtf8(ShiftHintText));
}

// Another program wrote the file while the window was elsewhere: coming back
// to the window asks, once, whether to load it again.
TEST_F(TMainTest, ActivationAsksOnceAboutAFileAnotherProgramChanged) {
  const std::string file = Dir.File("doc.txt");
  WriteBytes(file, "mine\r\n");
  Main->EditLoad(file);
  Main->show();
  Main->activateWindow();
  // The real activation has to be over before the file changes; arriving late, it could notice the
  // change itself and muddle the count of questions.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Main));
  // The new text also differs in length, so the change shows in the file's size even if both
  // writes fall within one tick of the file time.
  WriteBytes(file, "theirs, longer\r\n");
  Core.Answers = {1};
  // Called directly because the window never lost the focus. Answer 1 accepts the reload, whose
  // result is then waited for.
  Main->Activated();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Main->Edit().GetText() == "theirs, longer\r\n"; }));
  ASSERT_EQ(Core.Questions.size(), 1u);
  EXPECT_NE(Core.Questions[0].text.find("他のプログラムによって変更されています"),
            std::string::npos);
  // The reload has brought the window up to date with the file, so a second activation finds
  // nothing new. Running the events first lets a wrongly queued question show up in the count.
  Main->Activated();
  QCoreApplication::processEvents();
  EXPECT_EQ(Core.Questions.size(), 1u);
}

} // namespace
