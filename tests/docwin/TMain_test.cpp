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

// ---- opening ------------------------------------------------------------------

struct OpenCase {
  const char *name;
  std::string bytes;
  int defJCT;
  bool dialog;
  std::deque<int> answers;
  int jcode;
  std::string shown;
  bool warned;
};

class OpenTest : public TMainTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenTest, DecidesCodeAndShowsShiftJis) {
  const OpenCase &c = GetParam();
  Core.Settings.DefJCT = c.defJCT;
  Core.Settings.Dialog = c.dialog;
  Core.Answers = c.answers;
  std::string file = Dir.File("in.txt");
  WriteBytes(file, c.bytes);

  Main->EditLoad(file);

  EXPECT_EQ(Main->JCodeIndex(), c.jcode);
  EXPECT_EQ(Main->Edit().GetText(), c.shown);
  EXPECT_EQ(Main->OpenedUnconverted(), c.warned);
  EXPECT_EQ(Core.Told.size(), c.warned ? 1u : 0u);
  if (c.warned) {
    EXPECT_NE(Core.Told[0].find("未対応文字コード又はバイナリファイルです"), std::string::npos);
  }
  EXPECT_TRUE(Core.Answers.empty()) << "questions not asked";
  EXPECT_EQ(Main->FFileName, file);
  EXPECT_FALSE(Main->Edit().Modified());
  EXPECT_EQ(Main->windowTitle().toStdString(), file + " on Torvel");
}

const std::string Jis = "\x1b$B\x30\x21\x1b(B\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, OpenTest,
    ::testing::Values(
        OpenCase{"Sjis", SjisJp + "\r\n", 2, true, {}, jciSjis, SjisJp + "\r\n", false},
        OpenCase{"Euc", EucJp + "\r\n", 1, true, {}, jciEuc, SjisJp + "\r\n", false},
        OpenCase{"AsciiDefaultEuc", "abc\r\n", 2, true, {}, jciEuc, "abc\r\n", false},
        OpenCase{"AsciiDefaultSjis", "abc", 1, true, {}, jciSjis, "abc", false},
        OpenCase{"AmbiguousAnsweredSjis", Ambiguous, 1, true, {1}, jciSjis, Ambiguous, false},
        OpenCase{"AmbiguousAnsweredEuc", Ambiguous, 1, true, {2}, jciEuc, AmbiguousAsEuc, false},
        OpenCase{"AmbiguousNotAsked", Ambiguous, 1, false, {}, jciEuc, AmbiguousAsEuc, false},
        OpenCase{"Jis", Jis, 1, true, {}, jciSjis, Jis, true},
        // Unconverted even when EUC-JP is the default.
        OpenCase{"JisDefaultEuc", Jis, 2, true, {}, jciEuc, Jis, true},
        OpenCase{"Binary", Binary, 1, true, {}, jciSjis, Binary, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TMainTest, AmbiguousQuestionPreselectsEuc) {
  Core.Answers = {2};
  std::string file = Dir.File("kana.txt");
  WriteBytes(file, Ambiguous);
  Main->EditLoad(file);
  ASSERT_EQ(Core.Questions.size(), 1u);
  EXPECT_EQ(Core.Questions[0].text, "文字コードを判別出来ませんでした");
  EXPECT_EQ(Core.Questions[0].choices,
            (std::vector<std::string>{"Shift-JISとして開く", "EUC-JPとして開く"}));
  EXPECT_EQ(Core.Questions[0].defaultIndex, 2);
}

TEST_F(TMainTest, UnreadableFileLeavesWindowAsItWas) {
  Type("keep");
  Main->EditLoad(Dir.File("missing.txt"));
  ASSERT_EQ(Core.Told.size(), 1u);
  EXPECT_EQ(Core.Told[0], "\"" + Dir.File("missing.txt") + "\"が開けません");
  EXPECT_EQ(Main->Edit().GetText(), "keep");
  EXPECT_TRUE(Main->Edit().Modified());
  EXPECT_EQ(Main->windowTitle(), "Torvel");
  EXPECT_FALSE(Main->RevertAction()->isEnabled());
}

TEST_F(TMainTest, APipeOrDeviceIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(Dir.File("fifo").c_str(), 0600), 0);
  for (const std::string &path : {Dir.File("fifo"), std::string("/dev/zero")}) {
    Core.Told.clear();
    Main->EditLoad(path);
    ASSERT_EQ(Core.Told.size(), 1u) << path;
    EXPECT_EQ(Core.Told[0], "\"" + path + "\"が開けません");
    EXPECT_EQ(Main->windowTitle(), "Torvel");
  }
}

struct LineBreakCase {
  const char *name;
  std::string bytes;
  bool rforJ;
  int startRCode;
  int rcode;
};

class LineBreakTest : public TMainTest, public ::testing::WithParamInterface<LineBreakCase> {};

TEST_P(LineBreakTest, PresetsRCode) {
  const LineBreakCase &c = GetParam();
  Core.Settings.RforJ = c.rforJ;
  Core.Settings.DefRCT = rciCr;
  Main->SetRCodeIndex(c.startRCode);
  std::string file = Dir.File("breaks.txt");
  WriteBytes(file, c.bytes);
  Main->EditLoad(file);
  EXPECT_EQ(Main->RCodeIndex(), c.rcode);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineBreakTest,
    ::testing::Values(LineBreakCase{"CrLf", "a\r\nb\r\n", true, rciLf, rciCrLf},
                      LineBreakCase{"Lf", "a\nb\n", true, rciCrLf, rciLf},
                      LineBreakCase{"Cr", "a\rb\r", false, rciCrLf, rciCr},
                      LineBreakCase{"NoneSjisFollowsCode", SjisJp, true, rciCr, rciCrLf},
                      LineBreakCase{"NoneEucFollowsCode", EucJp, true, rciCr, rciLf},
                      LineBreakCase{"NoneAsciiTakesDefault", "abc", true, rciLf, rciCrLf},
                      LineBreakCase{"NoneKeepsCurrent", SjisJp, false, rciLf, rciLf}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- saving -------------------------------------------------------------------

struct SaveCase {
  const char *name;
  int jcode;
  int rcode;
  std::string expected;
};

class SaveTest : public TMainTest, public ::testing::WithParamInterface<SaveCase> {};

// The document 日本語 / ｱｲ / a, with a final line break.
TEST_P(SaveTest, WritesChosenCodeAndBreakByteForByte) {
  const SaveCase &c = GetParam();
  std::string source = Dir.File("source.txt");
  WriteBytes(source, SjisJp + "\r\n\xB1\xB2\r\na\r\n");
  Main->EditLoad(source);
  Main->SetJCodeIndex(c.jcode);
  Main->SetRCodeIndex(c.rcode);
  std::string target = Dir.File("saved.txt");

  ASSERT_TRUE(Main->EditSaveToFile(target));

  EXPECT_EQ(ReadBytes(target), c.expected);
  EXPECT_EQ(Main->FFileName, target);
  // Read back: the same text, code and line break.
  TMain *again = Core.NewWindow(target);
  EXPECT_EQ(again->Edit().GetText(), SjisJp + "\r\n\xB1\xB2\r\na\r\n");
  EXPECT_EQ(again->JCodeIndex(), c.jcode == jciEuc ? jciEuc : jciSjis);
  EXPECT_EQ(again->RCodeIndex(), c.rcode == rciDefault ? rciCrLf : c.rcode);
}

const std::string EucDoc = EucJp + "\r\n\x8E\xB1\x8E\xB2\r\na\r\n";

INSTANTIATE_TEST_SUITE_P(
    Codes, SaveTest,
    ::testing::Values(SaveCase{"SjisCrLf", jciSjis, rciCrLf, SjisJp + "\r\n\xB1\xB2\r\na\r\n"},
                      SaveCase{"SjisLf", jciSjis, rciLf, SjisJp + "\n\xB1\xB2\na\n"},
                      SaveCase{"SjisCr", jciSjis, rciCr, SjisJp + "\r\xB1\xB2\ra\r"},
                      SaveCase{"DefaultIsSjisCrLf", jciDefault, rciDefault,
                               SjisJp + "\r\n\xB1\xB2\r\na\r\n"},
                      SaveCase{"EucCrLf", jciEuc, rciCrLf, EucDoc},
                      SaveCase{"EucLf", jciEuc, rciLf, EucJp + "\n\x8E\xB1\x8E\xB2\na\n"},
                      SaveCase{"EucCr", jciEuc, rciCr, EucJp + "\r\x8E\xB1\x8E\xB2\ra\r"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TMainTest, HalfWidthKanaOnlyIsConvertedWhenSavedAsEuc) {
  // The document is Shift-JIS: its half-width katakana become EUC-JP's
  // two-byte form, though the bytes alone could be read either way.
  Type("\xB1\xB2");
  Main->SetJCodeIndex(jciEuc);
  std::string file = Dir.File("kana.txt");
  ASSERT_TRUE(Main->EditSaveToFile(file));
  EXPECT_EQ(ReadBytes(file), "\x8E\xB1\x8E\xB2");
}

TEST_F(TMainTest, EucFileSavedAgainStaysEucWithoutFinalBreak) {
  std::string file = Dir.File("euc.txt");
  WriteBytes(file, EucJp + "\nx");
  Main->EditLoad(file);
  Type("y");
  ASSERT_TRUE(Main->FileSave());
  EXPECT_EQ(ReadBytes(file), "y" + EucJp + "\nx");
  EXPECT_TRUE(Dialog.Requests.empty());
}

TEST_F(TMainTest, SaveNamesDocumentAndClearsModified) {
  Type("abc");
  ASSERT_EQ(Main->StatusText(2), "変更あり");
  std::string file = Dir.File("sub/../named.txt");
  fs::create_directory(Dir.File("sub"));
  ASSERT_TRUE(Main->EditSaveToFile(file));
  EXPECT_FALSE(Main->Edit().Modified());
  EXPECT_EQ(Main->StatusText(2), "");
  EXPECT_EQ(Main->windowTitle().toStdString(), file + " on Torvel");
  EXPECT_TRUE(Main->RevertAction()->isEnabled());
  EXPECT_EQ(Main->FFolder, Dir.File("sub/../"));
  EXPECT_EQ(Core.Settings.fdir, Dir.File("sub/../"));
}

TEST_F(TMainTest, UnconvertedJisIsWrittenBackAsDetected) {
  // A JIS file is shown as it is; saving it as EUC-JP converts what the
  // text is detected as, JIS, into EUC-JP.
  std::string file = Dir.File("jis.txt");
  WriteBytes(file, Jis);
  Main->EditLoad(file);
  Main->SetJCodeIndex(jciEuc);
  ASSERT_TRUE(Main->EditSaveToFile(file));
  EXPECT_EQ(ReadBytes(file), "\xB0\xA1\r\n");
}

TEST_F(TMainTest, NewLoadClearsUnconvertedMark) {
  std::string jis = Dir.File("jis.txt");
  WriteBytes(jis, Jis);
  Main->EditLoad(jis);
  ASSERT_TRUE(Main->OpenedUnconverted());
  std::string plain = Dir.File("plain.txt");
  WriteBytes(plain, SjisJp);
  Main->EditLoad(plain);
  EXPECT_FALSE(Main->OpenedUnconverted());
  Main->EditLoad(jis);
  Main->CmdNew();
  EXPECT_FALSE(Main->OpenedUnconverted());
}

// A folder that takes no new file (read-only for a user; immutable even for
// root) makes every save overwrite the file itself: the user hears it once
// per document, and the old content's copy goes once the save is done.
TEST_F(TMainTest, SavingInAFolderThatTakesNoNewFileIsSaidOncePerDocument) {
  TempDir cache;
  setenv("XDG_CACHE_HOME", cache.Path.c_str(), 1);
  std::string folder = Dir.File("locked");
  fs::create_directory(folder);
  std::string file = folder + "/doc.txt";
  WriteBytes(file, "old\r\n");
  Main->EditLoad(file);
  bool locked = geteuid() == 0
                    ? std::system(("chattr +i '" + folder + "' 2>/dev/null").c_str()) == 0
                    : chmod(folder.c_str(), 0555) == 0;
  if (!locked) {
    unsetenv("XDG_CACHE_HOME");
    GTEST_SKIP() << "no folder can be locked here";
  }
  Type("a");
  bool first = Main->FileSave();
  Type("b");
  bool second = Main->FileSave();
  if (geteuid() == 0) std::system(("chattr -i '" + folder + "'").c_str());
  chmod(folder.c_str(), 0755);
  const std::string copies = plat::BackupFolder();
  unsetenv("XDG_CACHE_HOME");
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(ReadBytes(file), "abold\r\n");
  ASSERT_EQ(Core.Told.size(), 1u);
  EXPECT_NE(Core.Told[0].find("ファイルを直接上書きしました"), std::string::npos) << Core.Told[0];
  EXPECT_TRUE(fs::is_empty(copies));
}

// ---- failed writes ----------------------------------------------------------------

TEST_F(TMainTest, FullDiskKeepsOldFileNameAndModifiedFlag) {
  std::string file = Dir.File("doc.txt");
  WriteBytes(file, "old content\r\n");
  Main->EditLoad(file);
  Type("new ");
  plat::SetWriteFaultForTesting([](size_t) { return ENOSPC; });

  EXPECT_FALSE(Main->EditSaveToFile(file));

  EXPECT_EQ(ReadBytes(file), "old content\r\n");
  EXPECT_TRUE(Main->Edit().Modified());
  EXPECT_EQ(Main->StatusText(2), "変更あり");
  EXPECT_EQ(Main->FFileName, file);
  ASSERT_EQ(Core.Told.size(), 1u);
  // The reason in Japanese, also without a Japanese locale.
  EXPECT_EQ(Core.Told[0],
            "\"" + file + "\"を保存できませんでした\r\nデバイスに空き領域がありません");
  // Only the temporary file was written to, and it is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path), fs::directory_iterator()), 1);
}

TEST_F(TMainTest, FolderThatIsAFileFailsWithReason) {
  WriteBytes(Dir.File("plain"), "x");
  Type("text");
  std::string target = Dir.File("plain/doc.txt");
  EXPECT_FALSE(Main->EditSaveToFile(target));
  EXPECT_TRUE(Main->Edit().Modified());
  EXPECT_TRUE(Main->FFileName.empty());
  EXPECT_EQ(Main->windowTitle(), "Torvel");
  EXPECT_EQ(ReadBytes(Dir.File("plain")), "x");
  ASSERT_EQ(Core.Told.size(), 1u);
  EXPECT_EQ(Core.Told[0], "\"" + target + "\"を保存できませんでした\r\nディレクトリではありません");
}

TEST_F(TMainTest, FailedSaveFallsBackToSaveAs) {
  std::string file = Dir.File("doc.txt");
  WriteBytes(file, "old\r\n");
  Main->EditLoad(file);
  Type("x");
  int writes = 0;
  // The first save fails; the save as to another file succeeds.
  plat::SetWriteFaultForTesting([&](size_t) { return writes++ == 0 ? EIO : 0; });
  Dialog.Results.push_back({{Dir.File("other.txt")}, 1});

  EXPECT_TRUE(Main->FileSave());

  EXPECT_EQ(Core.Told.size(), 1u);
  ASSERT_EQ(Dialog.Requests.size(), 1u);
  EXPECT_EQ(Dialog.Requests[0].kind, TFileDialogRequest::Save);
  EXPECT_EQ(ReadBytes(file), "old\r\n");
  EXPECT_EQ(ReadBytes(Dir.File("other.txt")), "xold\r\n");
  EXPECT_EQ(Main->FFileName, Dir.File("other.txt"));
}

// ---- save as and the suggested name -------------------------------------------------

TEST_F(TMainTest, SuggestsFirstFreeDefaultName) {
  Type("a");
  EXPECT_FALSE(Main->NewSave()); // cancelled
  WriteBytes(Dir.File("新規1.txt"), "");
  EXPECT_FALSE(Main->NewSave());
  ASSERT_EQ(Dialog.Requests.size(), 2u);
  const TFileDialogRequest &first = Dialog.Requests[0];
  EXPECT_EQ(first.title, "ファイルの選択 - 保存");
  EXPECT_EQ(first.initialFolder, Dir.Path);
  EXPECT_EQ(first.suggestedName, "新規1.txt");
  EXPECT_EQ(first.defaultExt, "txt");
  EXPECT_EQ(Dialog.Requests[1].suggestedName, "新規2.txt");
  EXPECT_TRUE(Main->Edit().Modified());
}

TEST_F(TMainTest, SavesUnderSuggestedNameInUtf8) {
  Type("a");
  ASSERT_FALSE(Main->NewSave());
  const TFileDialogRequest &req = Dialog.Requests[0];
  Dialog.Results.push_back({{req.initialFolder + req.suggestedName}, 1});
  ASSERT_TRUE(Main->NewSave());
  EXPECT_TRUE(fs::exists(fs::path(Dir.Path) / fs::path(u8"新規1.txt")));
}

TEST_F(TMainTest, SuggestionFollowsDefaultNameAndFileName) {
  Core.Settings.DefFileName = "memo"; // no extension: .txt
  Main->NewSave();
  EXPECT_EQ(Dialog.Requests.back().suggestedName, "memo1.txt");
  std::string file = Dir.File("named.htm");
  WriteBytes(file, "x");
  Main->EditLoad(file);
  Main->NewSave();
  EXPECT_EQ(Dialog.Requests.back().suggestedName, "named.htm");
}

TEST_F(TMainTest, MissingFolderStartsDialogOnDesktop) {
  TempDir desktop;
  Core.Desktop = desktop.Path;
  Main->FFolder = Dir.File("gone/");
  Main->NewSave();
  EXPECT_EQ(Dialog.Requests.back().initialFolder, desktop.Path);
  Main->CmdOpenNewWindow();
  EXPECT_EQ(Dialog.Requests.back().initialFolder, desktop.Path);
}

TEST_F(TMainTest, FilterIndexRememberedOnlyForNewFiles) {
  Core.Settings.FIndex = 1;
  WriteBytes(Dir.File("exists.txt"), "");
  Dialog.Results.push_back({{Dir.File("exists.txt")}, 3});
  ASSERT_TRUE(Main->NewSave());
  EXPECT_EQ(Core.Settings.FIndex, 1);
  Dialog.Results.push_back({{Dir.File("fresh.txt")}, 3});
  ASSERT_TRUE(Main->NewSave());
  EXPECT_EQ(Core.Settings.FIndex, 3);
  EXPECT_EQ(Dialog.Requests[1].filterIndex, 1);
}

TEST_F(TMainTest, DialogFiltersComeFromSettings) {
  Core.Settings.FileExt = "*.txt;*.log";
  Main->DoUpdate();
  Main->CmdOpenNewWindow();
  const TFileDialogRequest &req = Dialog.Requests.back();
  EXPECT_EQ(req.title, "ファイルの選択 - 開く");
  EXPECT_EQ(req.nameFilters, (QStringList{"テキストファイル (*.txt)", "ユーザー定義 (*.txt *.log)",
                                          "全てのファイル (*)"}));
}

// ---- closing --------------------------------------------------------------------------

TEST_F(TMainTest, UnmodifiedClosesWithoutQuestion) {
  EXPECT_TRUE(Main->TryClose(false));
  EXPECT_TRUE(Core.Questions.empty());
}

struct CloseCase {
  const char *name;
  bool offer;
  std::deque<int> answers;
  bool result;
};

class TryCloseTest : public TMainTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(TryCloseTest, Answers) {
  const CloseCase &c = GetParam();
  Type("x");
  Core.Answers = c.answers;
  EXPECT_EQ(Main->TryClose(c.offer), c.result);
  EXPECT_TRUE(Core.Answers.empty());
  ASSERT_FALSE(Core.Questions.empty());
  const FakeCore::Question &q = Core.Questions[0];
  EXPECT_EQ(q.text, "編集中のファイルを閉じますか？又、保存しますか？");
  EXPECT_EQ(q.defaultIndex, 1);
  EXPECT_EQ(q.choices,
            (std::vector<std::string>{"保存して閉じる", "保存せずに閉じる",
                                      c.offer ? "閉じずに新しくウインドウを使う" : "キャンセル"}));
}

INSTANTIATE_TEST_SUITE_P(Answers, TryCloseTest,
                         ::testing::Values(CloseCase{"Discard", false, {2}, true},
                                           CloseCase{"Cancel", false, {3}, false},
                                           CloseCase{"NewWindow", true, {3}, false},
                                           // Save as cancelled: asked again.
                                           CloseCase{
                                               "SaveCancelledThenDiscard", true, {1, 2}, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TMainTest, SaveAnswerSavesNamedFile) {
  std::string file = Dir.File("doc.txt");
  WriteBytes(file, "a");
  Main->EditLoad(file);
  Type("b");
  Core.Answers = {1};
  EXPECT_TRUE(Main->TryClose(false));
  EXPECT_EQ(Core.Questions[0].text, "\"doc.txt\"を閉じますか？又、保存しますか？");
  EXPECT_EQ(ReadBytes(file), "ba");
}

TEST_F(TMainTest, FailingSaveAsksAgain) {
  std::string file = Dir.File("doc.txt");
  WriteBytes(file, "a");
  Main->EditLoad(file);
  Type("b");
  plat::SetWriteFaultForTesting([](size_t) { return ENOSPC; });
  Dialog.Results.push_back({{Dir.File("other.txt")}, 1});
  Core.Answers = {1, 3};
  EXPECT_FALSE(Main->TryClose(false));
  EXPECT_EQ(Core.Questions.size(), 2u);
  EXPECT_EQ(Core.Told.size(), 2u); // the save and the save as
  EXPECT_EQ(ReadBytes(file), "a");
  EXPECT_FALSE(fs::exists(Dir.File("other.txt")));
  EXPECT_TRUE(Main->Edit().Modified());
}

TEST_F(TMainTest, CloseEventAsksSavesSettingsAndReports) {
  Type("x");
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
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
  EXPECT_TRUE(Core.Mains.empty());
}

TEST_F(TMainTest, UninstallingClosesWithoutQuestionOrSettings) {
  Type("x");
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
  Main->SetJCodeIndex(jciEuc);
  Type("b");
  Core.Answers = {3};
  Main->CmdNew();
  EXPECT_EQ(Main->Edit().GetText(), "ba");
  EXPECT_EQ(Core.Created, std::vector<std::string>{""});

  Core.Answers = {2};
  Main->CmdNew();
  EXPECT_EQ(Main->Edit().GetText(), "");
  EXPECT_TRUE(Main->FFileName.empty());
  EXPECT_EQ(Main->windowTitle(), "Torvel");
  EXPECT_FALSE(Main->RevertAction()->isEnabled());
  EXPECT_EQ(Main->JCodeIndex(), jciEuc); // kept
}

TEST_F(TMainTest, OpenDiscardedThenCancelledReusesWindowNextTime) {
  Type("x");
  Core.Answers = {2};
  Main->CmdOpen(); // dialog cancelled
  EXPECT_EQ(Main->Edit().GetText(), "");
  EXPECT_EQ(Main->windowTitle(), "Torvel");
  EXPECT_TRUE(Main->FReuseWindow);

  std::string a = Dir.File("a.txt"), b = Dir.File("b.txt");
  WriteBytes(a, "A");
  WriteBytes(b, "B");
  Dialog.Results.push_back({{a, b}, 2});
  Main->CmdOpenNewWindow();
  EXPECT_EQ(Main->FFileName, a);
  EXPECT_FALSE(Main->FReuseWindow);
  EXPECT_EQ(Core.Created, std::vector<std::string>{b});
  EXPECT_EQ(Core.Settings.FIndex, 2);
}

TEST_F(TMainTest, OpenAnsweredNewWindowOpensElsewhere) {
  Type("x");
  Core.Answers = {3};
  std::string a = Dir.File("a.txt");
  WriteBytes(a, "A");
  Dialog.Results.push_back({{a}, 1});
  Main->CmdOpen();
  EXPECT_EQ(Main->Edit().GetText(), "x");
  EXPECT_EQ(Core.Created, std::vector<std::string>{a});
  ASSERT_EQ(Core.Mains.size(), 2u);
  EXPECT_EQ(Core.Mains[1]->Edit().GetText(), "A");
}

TEST_F(TMainTest, Revert) {
  std::string file = Dir.File("doc.txt");
  WriteBytes(file, "saved");
  Main->EditLoad(file);
  Type("x");
  Core.Answers = {2};
  Main->CmdRevert();
  EXPECT_EQ(Main->Edit().GetText(), "xsaved");
  EXPECT_EQ(Core.Questions.back().text, "保存されている状態に戻します");
  EXPECT_EQ(Core.Questions.back().defaultIndex, 2);

  WriteBytes(file, EucJp);
  Core.Answers = {1};
  Main->CmdRevert();
  EXPECT_EQ(Main->Edit().GetText(), SjisJp);
  EXPECT_EQ(Main->JCodeIndex(), jciEuc);
  EXPECT_FALSE(Main->Edit().Modified());

  fs::remove(file);
  Main->CmdRevert();
  EXPECT_EQ(Core.Told, std::vector<std::string>{"ファイルが見つかりません"});
}

TEST_F(TMainTest, DuplicateCopiesSelectionIntoUnnamedWindow) {
  std::string file = Dir.File("doc.txt");
  WriteBytes(file, "hello world");
  Main->EditLoad(file);
  Main->Edit().SelectChars(5);
  Main->CmdDuplicate();
  ASSERT_EQ(Core.Mains.size(), 2u);
  TMain *copy = Core.Mains[1];
  EXPECT_EQ(copy->Edit().GetText(), "hello");
  EXPECT_TRUE(copy->FFileName.empty());
  EXPECT_FALSE(copy->Edit().Modified());
  Core.RefuseWindows = true;
  Main->CmdDuplicate(); // refused: nothing happens
  EXPECT_EQ(Core.Mains.size(), 2u);
}

TEST_F(TMainTest, InsertFromFileSelectsInsertedText) {
  Type("[]");
  Main->Edit().MoveCaretTo(1, 0, 0);
  std::string file = Dir.File("ins.txt");
  WriteBytes(file, std::string("p\nq\r\n", 5) + EucJp + "\r");
  Dialog.Results.push_back({{file}, 3});
  Main->CmdInsertFromFile();
  // Inserted unconverted, breaks as CR LF, without the final one.
  std::string inserted = "p\r\nq\r\n" + EucJp;
  EXPECT_EQ(Main->Edit().GetText(), "[" + inserted + "]");
  EXPECT_EQ(Main->Edit().SelText(), inserted);
  EXPECT_EQ(Main->Edit().CaretRow(), 0);
  EXPECT_EQ(Main->Edit().CaretCol(), 1);
  EXPECT_EQ(Core.Settings.FIndex, 3);
}

TEST_F(TMainTest, InsertFromUnreadableFileTells) {
  Dialog.Results.push_back({{Dir.File("missing.txt")}, 1});
  Main->CmdInsertFromFile();
  EXPECT_EQ(Core.Told.size(), 1u);
  EXPECT_EQ(Main->Edit().GetText(), "");
}

// ---- dropped files -----------------------------------------------------------------

TEST_F(TMainTest, DropTwoFilesFirstLoadsHereSecondInNewWindow) {
  std::string a = Dir.File("a.txt"), b = Dir.File("b.txt");
  WriteBytes(a, "A");
  WriteBytes(b, "B");
  Main->FilesDropped({a, b}, false);
  EXPECT_EQ(Main->FFileName, a);
  EXPECT_EQ(Main->Edit().GetText(), "A");
  EXPECT_EQ(Core.Created, std::vector<std::string>{b});
  auto messages = Main->wfInfoCore1->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]->Label->text(),
            "ヒント：Ctrlキーを押しながらドロップすれば新しいウインドウに開きます");
  EXPECT_EQ(Main->StatusText(1),
            "ドロップしたウインドウに開く場合はCtrlキーを押さずにドロップしてください");
  // Clicking the hint shows it again as a report.
  Main->wfInfoCore1->DoProc(messages[0]);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Core.Told.empty(); }));
  EXPECT_EQ(Core.Told, std::vector<std::string>{
                           "ヒント：Ctrlキーを押しながらドロップすれば新しいウインドウに開きます"});
}

TEST_F(TMainTest, DropWithCtrlOpensEveryFileInNewWindows) {
  std::string a = Dir.File("a.txt");
  WriteBytes(a, "A");
  Type("x");
  Main->FilesDropped({a}, true);
  EXPECT_TRUE(Core.Questions.empty());
  EXPECT_EQ(Main->Edit().GetText(), "x");
  EXPECT_EQ(Core.Created, std::vector<std::string>{a});
  EXPECT_TRUE(Main->wfInfoCore1->Messages().empty());
}

TEST_F(TMainTest, DropOnModifiedDocumentAnsweredNewWindow) {
  std::string a = Dir.File("a.txt");
  WriteBytes(a, "A");
  Type("x");
  Core.Answers = {3};
  Main->FilesDropped({a}, false);
  EXPECT_EQ(Main->Edit().GetText(), "x");
  EXPECT_EQ(Core.Created, std::vector<std::string>{a});
}

TEST_F(TMainTest, RealDropEventReachesWindow) {
  std::string a = Dir.File("a.txt");
  WriteBytes(a, "A");
  Main->show();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(a))});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Main, &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Main, &drop);
  EXPECT_EQ(Main->FFileName, a);

  Main->SetAcceptDrops(false);
  std::string b = Dir.File("b.txt");
  WriteBytes(b, "B");
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(b))});
  QDropEvent refused(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Main, &refused);
  EXPECT_EQ(Main->FFileName, a);
}

// ---- side bar, indicator, settings ---------------------------------------------------

TEST_F(TMainTest, DefaultItemSnapsOnlyWhenChosenByUser) {
  Core.Settings.DefJCT = jciEuc;
  Core.Settings.DefRCT = rciLf;
  Main->SetJCodeIndex(jciDefault);
  Main->SetRCodeIndex(rciDefault);
  EXPECT_EQ(Main->JCodeIndex(), jciDefault);
  EXPECT_EQ(Main->RCodeIndex(), rciDefault);
  Main->SetJCodeIndex(jciSjis);
  Main->SetRCodeIndex(rciCr);
  Main->RightPanel->JCode->setCurrentIndex(0);
  emit Main->RightPanel->JCode->activated(0);
  Main->RightPanel->RCode->setCurrentIndex(0);
  emit Main->RightPanel->RCode->activated(0);
  EXPECT_EQ(Main->JCodeIndex(), jciEuc);
  EXPECT_EQ(Main->RCodeIndex(), rciLf);
}

TEST_F(TMainTest, SideBarPagesAndToggle) {
  ASSERT_EQ(Main->RightPanel->Pages()->count(), 4);
  QStringList tabs;
  for (int i = 0; i < 4; ++i)
    tabs << Main->RightPanel->Pages()->tabText(i);
  EXPECT_EQ(tabs, (QStringList{"テンプレート", "メモ帳", "文書情報", "保存設定"}));
  EXPECT_EQ(Main->RightPanel->Pages()->tabPosition(), QTabWidget::West);
  Main->ShowRightPage(3);
  EXPECT_EQ(Main->RightPanel->Pages()->currentIndex(), 3);
  EXPECT_FALSE(Main->RightPanel->isHidden());
  Main->ChangeSBV(); // before the window is shown, as the core does
  EXPECT_TRUE(Main->RightPanel->isHidden());
  Main->ChangeSBV();
  EXPECT_FALSE(Main->RightPanel->isHidden());
}

TEST_F(TMainTest, ModifiedIndicatorFollowsEditor) {
  Type("x");
  EXPECT_EQ(Main->StatusText(2), "変更あり");
  Main->Edit().Undo();
  EXPECT_FALSE(Main->Edit().Modified());
  EXPECT_EQ(Main->StatusText(2), "");
}

TEST_F(TMainTest, DoUpdateAppliesSettings) {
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
  EXPECT_TRUE(e.HorzScrollBar);
  EXPECT_EQ(e.Column(), 60);
  EXPECT_EQ(e.TabCount(), 4);
  EXPECT_EQ(e.TopMargin(), 14);
  EXPECT_TRUE(e.AutoIndent);
  EXPECT_TRUE(e.ShowEOF());
  EXPECT_TRUE(Main->statusBar()->isHidden());
  EXPECT_EQ(Main->StatusText(4), "通常入力");
  EXPECT_FALSE(Main->SettingsPending);
}

TEST_F(TMainTest, InsertLockKeepsInsertMode) {
  Core.Settings.InsL = false;
  Main->Edit().KeyDown(VK_INSERT, 0);
  EXPECT_EQ(Main->StatusText(4), "上書入力");
  Core.Settings.InsL = true;
  Main->Edit().KeyDown(VK_INSERT, 0);
  EXPECT_TRUE(Main->Edit().InsertMode());
  EXPECT_EQ(Main->StatusText(4), "通常入力");
}

TEST_F(TMainTest, DestructionReportsToCore) {
  TMain *second = Core.NewWindow();
  ASSERT_EQ(Core.Mains.size(), 2u);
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
  Core.OnModal = [&](QDialog *form, TMain *owner) {
    auto *dlg = qobject_cast<QFileDialog *>(form);
    EXPECT_NE(dlg, nullptr);
    if (!dlg) return int(QDialog::Rejected);
    EXPECT_EQ(owner, fresh);
    EXPECT_EQ(dlg->windowTitle(), "ファイルの選択 - 保存");
    EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dlg->defaultSuffix(), "txt");
    EXPECT_EQ(dlg->nameFilters().size(), 3);
    EXPECT_EQ(dlg->selectedNameFilter(), dlg->nameFilters()[1]);
    EXPECT_EQ(dlg->directory().absolutePath() + "/", QString::fromStdString(Dir.Path));
    EXPECT_FALSE(dlg->testOption(QFileDialog::DontConfirmOverwrite));
    dlg->selectNameFilter(dlg->nameFilters()[2]);
    dlg->selectFile(QString::fromStdString(chosen));
    return int(QDialog::Accepted);
  };
  ASSERT_TRUE(fresh->NewSave());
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
  fresh->CmdOpenNewWindow();
  EXPECT_EQ(Core.Created, std::vector<std::string>{a});
  EXPECT_EQ(Core.Settings.FIndex, 1);
}

// ---- menus and event handlers -------------------------------------------------------

QMenu *MenuTitled(TMain *main, const QString &title) {
  for (QAction *a : main->MainMenu->actions())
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
  QStringList got;
  for (QAction *a : file->actions())
    got << (a->isSeparator() ? QString("-") : a->text() + "=" + a->shortcut().toString());
  EXPECT_EQ(got,
            (QStringList{"新規(&N)=Ctrl+N", "開く(&O)..=Ctrl+O", "新しい窓に新規(&M)=Ctrl+Shift+N",
                         "新しい窓に開く(&R)..=Ctrl+Shift+O", "復帰(&R)=", "-",
                         "上書き保存(&S)=Ctrl+S", "名前を付けて保存(&T)..=Ctrl+Shift+S", "-",
                         "印刷(&P)..=Ctrl+P", "-", "閉じる(&W)="}));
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
  EXPECT_FALSE(undo->isEnabled());
  Main->Edit().TypeText("c");
  EXPECT_TRUE(undo->isEnabled());
}

TEST_F(TMainTest, AClosedMenuLeavesNoHintBehind) {
  QMenu *edit = MenuTitled(Main, "編集(&E)");
  ASSERT_NE(edit, nullptr);
  edit->popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }));
  ActionTitled(edit, "新規に複製(&W)")->hover();
  edit->hide();
  EXPECT_EQ(Core.Hints, (std::vector<std::string>{
                            "新しいウインドウを開き現在選択されている文字列を貼り付けます", ""}));
}

TEST_F(TMainTest, FailingCommandIsReportedNotThrown) {
  Core.CreateError = "no more windows";
  ActionTitled(MenuTitled(Main, "ファイル(&F)"), "新しい窓に新規(&M)")->trigger();
  EXPECT_EQ(Core.Told, std::vector<std::string>{"no more windows"});
}

TEST_F(TMainTest, ActivationReportsToCoreAndAppliesPendingSettings) {
  Core.Settings.Column = 70;
  Main->show();
  Main->activateWindow();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Core.Active == Main; }));
  EXPECT_FALSE(Main->SettingsPending);
  EXPECT_EQ(Main->Edit().Column(), 70);
  // The editor is the window's focused control: the enclosure hint shows.
  EXPECT_EQ(Main->StatusText(1), QString::fromUtf8(ShiftHintText));
}

} // namespace
