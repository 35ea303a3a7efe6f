// The document's life without a window: opening a file (the code and line
// break it gets, the questions and warnings), saving it in its code and line
// break, save as with the suggested name, the question before closing,
// reverting, emptying, what it knows of its file on the disk, its journal,
// and the changes it reports to the views that follow it.
#include "DocumentFixture.h"

#include "model/DocJournal.h"
#include "model/RecoveryJournal.h"
#include "plat/FileIO.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// ---- opening ------------------------------------------------------------------

struct OpenCase {
  // One file to open and what must come of it. defJCT, dialog and answers are set before the
  // opening, while jcode, shown and warned are what is expected after it.
  const char *name;
  std::string bytes;
  int defJCT;
  bool dialog;
  // Answers count from 1 in the order of the choices offered, and must all be used up by the
  // opening.
  std::deque<int> answers;
  int jcode;
  // The editor's text, which is Shift-JIS whatever the code of the file, or the file's own bytes
  // when nothing was converted.
  std::string shown;
  bool warned;
};

// Joins the document fixture to a table row, so each row runs on a fixture of its own. The other
// parameterised classes below follow the same pattern.
class OpenTest : public DocumentTest, public ::testing::WithParamInterface<OpenCase> {};

// The settings and answers have to stand before Loaded, because the code is decided and the
// question asked while the file is being read. Opening must also leave the document unmodified
// with nothing to undo, or closing it untouched would raise the question about saving.
TEST_P(OpenTest, DecidesCodeAndShowsShiftJis) {
  const OpenCase &c = GetParam();
  Settings.DefJCT = c.defJCT;
  Settings.Dialog = c.dialog;
  Answers = c.answers;

  const std::string file = Loaded("in.txt", c.bytes);

  EXPECT_EQ(Doc->JCode(), c.jcode);
  EXPECT_EQ(Ed.GetText(), c.shown);
  EXPECT_EQ(Doc->Unconverted(), c.warned);
  // The count is checked as well as the text, so a file that converts has to open without any
  // message.
  EXPECT_EQ(Told.size(), c.warned ? 1u : 0u);
  if (c.warned) {
    EXPECT_NE(Told[0].find("未対応文字コード又はバイナリファイルです"), std::string::npos);
  }
  // An answer left over means that the question it was meant for never came up.
  EXPECT_TRUE(Answers.empty()) << "questions not asked";
  EXPECT_EQ(Doc->FileName(), file);
  EXPECT_EQ(Doc->Folder(), Dir.Path);
  EXPECT_FALSE(Doc->Modified());
  EXPECT_FALSE(Ed.History().CanUndo());
}

// Plain ASCII fits both codes and takes the default: "abc" becomes EUC-JP with defJCT 2 and
// Shift-JIS with 1. Bytes that can be read either way are settled by the answer, and with the
// dialog off they open as EUC-JP even though defJCT is 1. JIS and binary data are shown byte for
// byte with the warning, and jcode then follows defJCT.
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

TEST_F(DocumentTest, AmbiguousQuestionPreselectsEuc) {
  Answers = {2};
  Loaded("kana.txt", Ambiguous);
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Questions[0].text, "文字コードを判別出来ませんでした");
  EXPECT_EQ(Questions[0].choices,
            (std::vector<std::string>{"Shift-JISとして開く", "EUC-JPとして開く"}));
  // The index counts from 1, so 2 is the EUC-JP choice, the same code that is taken when the
  // dialog is off.
  EXPECT_EQ(Questions[0].defaultIndex, 2);
}

// Text is typed first because an empty document without a name would become the new file instead.
// The failed opening may change neither the text, the modified mark nor the name.
TEST_F(DocumentTest, UnreadableFileLeavesDocumentAsItWas) {
  Type("keep");
  Doc->EditLoad(Dir.File("missing.txt"));
  ASSERT_EQ(Told.size(), 1u);
  EXPECT_EQ(Told[0], "\"" + Dir.File("missing.txt") + "\"が開けません");
  EXPECT_EQ(Ed.GetText(), "keep");
  EXPECT_TRUE(Doc->Modified());
  EXPECT_EQ(Doc->FileName(), "");
}

// A file named for a new window that does not exist yet: the window is that
// new file, empty, and saving makes it.
TEST_F(DocumentTest, AMissingFileInAFolderThatExistsIsANewFileOfThatName) {
  const std::string file = Dir.File("new.txt");
  Doc->EditLoad(file);
  EXPECT_TRUE(Told.empty());
  EXPECT_EQ(Notices, (std::vector<std::string>{"\"new.txt\"は存在しないため、新しいファイルとして"
                                               "開きました（保存すると作られます）"}));
  EXPECT_EQ(Doc->FileName(), file);
  EXPECT_EQ(Doc->Folder(), plat::FolderPart(file));
  EXPECT_FALSE(Doc->Modified());
  EXPECT_FALSE(fs::exists(file)) << "only saving makes it";
  Type("x");
  // A choice is the path picked in the save dialog and the index of the filter picked with it. It
  // has to be queued before FileSave, since a dialog with no choice waiting counts as cancelled.
  Choices = {{file, 1}};
  EXPECT_TRUE(Doc->FileSave());
  ASSERT_EQ(Requests.size(), 1u) << "a file not there yet is saved as, with its name offered";
  EXPECT_EQ(Requests[0].suggestedName, "new.txt");
  EXPECT_EQ(Requests[0].initialFolder, plat::FolderPart(file));
  EXPECT_EQ(ReadBytes(file), "x");
}

// Anywhere else a missing file cannot be opened, and nothing changes.
TEST_F(DocumentTest, AMissingFileIsNoNewFileWithoutItsFolderOrForADocumentInUse) {
  struct {
    const char *name;
    std::function<void()> before;
    std::string file;
  } cases[] = {
      {"no such folder", [] {}, Dir.File("gone/new.txt")},
      {"a document with text", [&] { Type("keep"); }, Dir.File("new.txt")},
      {"a document with a name", [&] { Loaded("named.txt", ""); }, Dir.File("new.txt")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one editor and one set of recorded messages, so both are cleared along with
    // making a new document. Otherwise "keep" from the second case would still be there in the
    // third, which has to be refused for its name alone.
    Remake();
    Ed.Clear();
    Told.clear();
    Notices.clear();
    c.before();
    // Taken after before() has run, so the comparison is with the document in use: no name and
    // "keep" in the second case, named.txt and no text in the third.
    const std::string name = Doc->FileName(), text = Ed.GetText();
    Doc->EditLoad(c.file);
    EXPECT_EQ(Told, (std::vector<std::string>{"\"" + c.file + "\"が開けません"}));
    EXPECT_TRUE(Notices.empty());
    EXPECT_EQ(Doc->FileName(), name);
    EXPECT_EQ(Ed.GetText(), text);
  }
}

// Opening a pipe for reading normally blocks until a writer comes, and /dev/zero never ends. Both
// must therefore be refused by their kind before any content is read, and a failure here may show
// as a test that hangs.
TEST_F(DocumentTest, APipeOrDeviceIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(Dir.File("fifo").c_str(), 0600), 0);
  for (const std::string &path : {Dir.File("fifo"), std::string("/dev/zero")}) {
    Told.clear();
    Doc->EditLoad(path);
    ASSERT_EQ(Told.size(), 1u) << path;
    EXPECT_EQ(Told[0], "\"" + path + "\"が開けません");
    EXPECT_EQ(Doc->FileName(), "");
  }
}

// A question runs the window's events: another file may begin to open
// meanwhile, and the later opening wins; or the window (and its document)
// may go, and the opening stops without touching it.
TEST_F(DocumentTest, AnOpeningBegunDuringAQuestionWins) {
  const std::string later = Dir.File("later.txt");
  WriteBytes(later, "later");
  WriteBytes(Dir.File("kana.txt"), Ambiguous);
  TDocumentSeam seam;
  seam.Ask = [&](const std::string &, const std::vector<std::string> &, int) {
    // The second opening runs to its end inside the question of the first. later.txt is plain
    // ASCII and asks nothing, so this does not recurse. When the answer 1 comes back, the outer
    // EditLoad has to notice that it was overtaken and drop its own text and name.
    Doc->EditLoad(later);
    return 1;
  };
  // The old document goes before the new one is built on the same editor. Assigning straight away
  // would build the new one first and destroy the old one after it.
  Doc.reset();
  Doc = std::make_unique<TDocument>(Ed, Settings, std::move(seam));
  Doc->EditLoad(Dir.File("kana.txt"));
  EXPECT_EQ(Ed.GetText(), "later");
  EXPECT_EQ(Doc->FileName(), later);
}

TEST_F(DocumentTest, ADocumentGoneDuringAQuestionIsLeftAlone) {
  WriteBytes(Dir.File("kana.txt"), Ambiguous);
  TDocumentSeam seam;
  seam.Ask = [&](const std::string &, const std::vector<std::string> &, int) {
    // Destroys the document while its own EditLoad is still on the stack, so after the answer
    // EditLoad may touch neither its members nor the editor.
    Doc.reset();
    return 1;
  };
  Doc.reset();
  Doc = std::make_unique<TDocument>(Ed, Settings, std::move(seam));
  // Taken before the call because Doc is null once EditLoad returns. The pointer dangles from then
  // on and must not be used again.
  TDocument *doc = Doc.get();
  doc->EditLoad(Dir.File("kana.txt"));
  EXPECT_EQ(Doc, nullptr);
  EXPECT_EQ(Ed.GetText(), "");
}

// A file's breaks, the line break set before the opening and the one expected after it. In every
// row but the last the two differ, so an opening that leaves the setting alone is caught.
struct LineBreakCase {
  const char *name;
  std::string bytes;
  // When on, a file without any line break takes the one that goes with its code, CR LF for
  // Shift-JIS and LF for EUC-JP. When off, such a file leaves the current setting as it is.
  bool rforJ;
  int startRCode;
  int rcode;
};

class LineBreakTest : public DocumentTest, public ::testing::WithParamInterface<LineBreakCase> {};

TEST_P(LineBreakTest, PresetsRCode) {
  const LineBreakCase &c = GetParam();
  Settings.RforJ = c.rforJ;
  // CR is expected of no file without a line break, so falling back to this default would make
  // those rows fail.
  Settings.DefRCT = rciCr;
  Doc->SetRCode(c.startRCode);
  Loaded("breaks.txt", c.bytes);
  EXPECT_EQ(Doc->RCode(), c.rcode);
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

TEST_F(DocumentTest, NewLoadOrEmptyingClearsUnconvertedMark) {
  const std::string jis = Loaded("jis.txt", Jis);
  ASSERT_TRUE(Doc->Unconverted());
  Loaded("plain.txt", SjisJp);
  EXPECT_FALSE(Doc->Unconverted());
  // The JIS file is opened again to bring the mark back, since the plain file has just cleared it
  // and Empty would otherwise have nothing to clear.
  Doc->EditLoad(jis);
  Doc->Empty();
  EXPECT_FALSE(Doc->Unconverted());
}

// ---- saving -------------------------------------------------------------------

struct SaveCase {
  const char *name;
  int jcode;
  int rcode;
  std::string expected;
};

class SaveTest : public DocumentTest, public ::testing::WithParamInterface<SaveCase> {};

// The document 日本語 / ｱｲ / a, with a final line break.
TEST_P(SaveTest, WritesChosenCodeAndBreakByteForByte) {
  const SaveCase &c = GetParam();
  Loaded("source.txt", SjisJp + "\r\n\xB1\xB2\r\na\r\n");
  // Set after the opening, because opening presets both codes from the file and would overwrite
  // them.
  Doc->SetJCode(c.jcode);
  Doc->SetRCode(c.rcode);
  const std::string target = Dir.File("saved.txt");

  ASSERT_TRUE(Doc->EditSaveToFile(target));

  EXPECT_EQ(ReadBytes(target), c.expected);
  EXPECT_EQ(Doc->FileName(), target);
  // Read back: the same text, code and line break.
  TNullEditHost host;
  // A second editor and document know nothing of the first, so what they show can come only from
  // the bytes on the disk.
  ZIvoVodu edit(host);
  edit.SetClientSize(800, 600);
  TDocument again(edit, Settings, {});
  again.EditLoad(target);
  EXPECT_EQ(edit.GetText(), SjisJp + "\r\n\xB1\xB2\r\na\r\n");
  // The default items are not read back as such. A document saved with jciDefault and rciDefault
  // is written as Shift-JIS with CR LF, and opening it reports jciSjis and rciCrLf.
  EXPECT_EQ(again.JCode(), c.jcode == jciEuc ? jciEuc : jciSjis);
  EXPECT_EQ(again.RCode(), c.rcode == rciDefault ? rciCrLf : c.rcode);
}

// The same document in EUC-JP, where each half-width katakana takes two bytes: B1 B2 becomes 8E B1
// 8E B2.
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

TEST_F(DocumentTest, HalfWidthKanaOnlyIsConvertedWhenSavedAsEuc) {
  // The document is Shift-JIS: its half-width katakana become EUC-JP's
  // two-byte form, though the bytes alone could be read either way.
  Type("\xB1\xB2");
  Doc->SetJCode(jciEuc);
  const std::string file = Dir.File("kana.txt");
  ASSERT_TRUE(Doc->EditSaveToFile(file));
  EXPECT_EQ(ReadBytes(file), "\x8E\xB1\x8E\xB2");
}

// Opening sets the code to EUC-JP and the break to LF, so a plain save writes both back without
// being told. The typed text lands in front because the caret stands at the start after an
// opening. The last line has no break, and the save must not add one.
TEST_F(DocumentTest, EucFileSavedAgainStaysEucWithoutFinalBreak) {
  const std::string file = Loaded("euc.txt", EucJp + "\nx");
  Type("y");
  ASSERT_TRUE(Doc->FileSave());
  EXPECT_EQ(ReadBytes(file), "y" + EucJp + "\nx");
  EXPECT_TRUE(Requests.empty());
}

TEST_F(DocumentTest, SaveNamesDocumentAndClearsModified) {
  Type("abc");
  ASSERT_TRUE(Doc->Modified());
  // The path is kept as it was given and not shortened, in the name, in the folder and in
  // Settings.fdir. The folder sub has to exist for the system to follow "sub/..".
  const std::string file = Dir.File("sub/../named.txt");
  fs::create_directory(Dir.File("sub"));
  ASSERT_TRUE(Doc->EditSaveToFile(file));
  EXPECT_FALSE(Doc->Modified());
  // Without KeepUndo a save ends the history, so no undo can lead back past it.
  EXPECT_FALSE(Ed.History().CanUndo());
  EXPECT_EQ(Doc->FileName(), file);
  EXPECT_EQ(Doc->Folder(), Dir.File("sub/../"));
  EXPECT_EQ(Settings.fdir, Dir.File("sub/../"));
}

// With KeepUndo a save keeps the history: undo goes back past it, and
// coming back to the saved text leaves the document unmodified.
TEST_F(DocumentTest, KeepUndoKeepsTheHistoryAcrossASave) {
  Settings.KeepUndo = true;
  const std::string file = Loaded("kept.txt", "abc");
  // The two letters are separate undo steps, so one undo after the save leads from "xyabc" to
  // "xabc", a text that is not the saved one.
  Type("x");
  Type("y");
  ASSERT_TRUE(Doc->FileSave());
  EXPECT_FALSE(Doc->Modified());
  ASSERT_TRUE(Ed.History().CanUndo());

  Ed.Undo();
  EXPECT_EQ(Ed.GetText(), "xabc");
  EXPECT_TRUE(Doc->Modified());
  Ed.Redo();
  // The modified mark depends on whether the history stands at the saved point, not on whether
  // anything was done since the save.
  EXPECT_FALSE(Doc->Modified());
  EXPECT_EQ(ReadBytes(file), "xyabc");
}

TEST_F(DocumentTest, UnconvertedJisIsWrittenBackAsDetected) {
  // A JIS file is shown as it is; saving it as EUC-JP converts what the
  // text is detected as, JIS, into EUC-JP.
  const std::string file = Loaded("jis.txt", Jis);
  Doc->SetJCode(jciEuc);
  ASSERT_TRUE(Doc->EditSaveToFile(file));
  // EUC-JP is the JIS pair with the high bit set on both bytes, so 30 21 becomes B0 A1, and the
  // escape sequences around it are dropped.
  EXPECT_EQ(ReadBytes(file), "\xB0\xA1\r\n");
}

// A folder that takes no new file (read-only for a user; immutable even for
// root) makes every save overwrite the file itself: the user hears it once
// per document, and the old content's copy goes once the save is done.
TEST_F(DocumentTest, SavingInAFolderThatTakesNoNewFileIsSaidOncePerDocument) {
  TempDir cache;
  // Sends the copies of old content to a folder of the test's own, so that it can be checked at
  // the end and the user's cache stays untouched.
  setenv("XDG_CACHE_HOME", cache.Path.c_str(), 1);
  const std::string folder = Dir.File("locked");
  fs::create_directory(folder);
  const std::string file = folder + "/doc.txt";
  WriteBytes(file, "old\r\n");
  Doc->EditLoad(file);
  // Permission bits do not hold root back, so root needs the immutable flag. Either way no entry
  // can be made in the folder, while the file already in it can still be written.
  bool locked = geteuid() == 0
                    ? std::system(("chattr +i '" + folder + "' 2>/dev/null").c_str()) == 0
                    : chmod(folder.c_str(), 0555) == 0;
  // Not every file system or container allows the flag. The variable is put back first, because
  // the skip leaves the test here.
  if (!locked) {
    unsetenv("XDG_CACHE_HOME");
    GTEST_SKIP() << "no folder can be locked here";
  }
  Type("a");
  // The results are only kept for now. An ASSERT at this point would leave the test with the
  // folder still locked, and it could not be removed.
  bool first = Doc->FileSave();
  Type("b");
  bool second = Doc->FileSave();
  if (geteuid() == 0) std::system(("chattr -i '" + folder + "'").c_str());
  chmod(folder.c_str(), 0755);
  // Asked while XDG_CACHE_HOME still points to the test's folder, since the path depends on it.
  const std::string copies = plat::BackupFolder();
  unsetenv("XDG_CACHE_HOME");
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(ReadBytes(file), "abold\r\n");
  ASSERT_EQ(Told.size(), 1u);
  EXPECT_NE(Told[0].find("ファイルを直接上書きしました"), std::string::npos) << Told[0];
  // is_empty throws for a path that does not exist, so this also shows that the folder for copies
  // was made.
  EXPECT_TRUE(fs::is_empty(copies));
}

// ---- failed writes ----------------------------------------------------------------

TEST_F(DocumentTest, FullDiskKeepsOldFileNameAndModifiedFlag) {
  const std::string file = Loaded("doc.txt", "old content\r\n");
  Type("new ");
  // The function stands in for the outcome of each write: an errno makes it fail, and 0 lets it
  // through.
  plat::SetWriteFaultForTesting([](size_t) { return ENOSPC; });

  EXPECT_FALSE(Doc->EditSaveToFile(file));

  EXPECT_EQ(ReadBytes(file), "old content\r\n");
  EXPECT_TRUE(Doc->Modified());
  EXPECT_EQ(Doc->FileName(), file);
  ASSERT_EQ(Told.size(), 1u);
  // The reason in Japanese, also without a Japanese locale.
  EXPECT_EQ(Told[0], "\"" + file + "\"を保存できませんでした\r\nデバイスに空き領域がありません");
  // Only the temporary file was written to, and it is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path), fs::directory_iterator()), 1);
}

TEST_F(DocumentTest, FolderThatIsAFileFailsWithReason) {
  WriteBytes(Dir.File("plain"), "x");
  Type("text");
  // The parent of the target is a regular file, so not even a temporary file can be made there.
  // The system's reason is ENOTDIR, and the document must not take the name it failed to save
  // under.
  const std::string target = Dir.File("plain/doc.txt");
  EXPECT_FALSE(Doc->EditSaveToFile(target));
  EXPECT_TRUE(Doc->Modified());
  EXPECT_TRUE(Doc->FileName().empty());
  EXPECT_EQ(ReadBytes(Dir.File("plain")), "x");
  ASSERT_EQ(Told.size(), 1u);
  EXPECT_EQ(Told[0], "\"" + target + "\"を保存できませんでした\r\nディレクトリではありません");
}

TEST_F(DocumentTest, FailedSaveFallsBackToSaveAs) {
  const std::string file = Loaded("doc.txt", "old\r\n");
  Type("x");
  int writes = 0;
  // The first save fails; the save as to another file succeeds.
  plat::SetWriteFaultForTesting([&](size_t) { return writes++ == 0 ? EIO : 0; });
  Choices.push_back({Dir.File("other.txt"), 1});

  EXPECT_TRUE(Doc->FileSave());

  EXPECT_EQ(Told.size(), 1u);
  EXPECT_EQ(Requests.size(), 1u);
  EXPECT_EQ(ReadBytes(file), "old\r\n");
  EXPECT_EQ(ReadBytes(Dir.File("other.txt")), "xold\r\n");
  EXPECT_EQ(Doc->FileName(), Dir.File("other.txt"));
}

// ---- save as and the suggested name -------------------------------------------------

TEST_F(DocumentTest, SuggestsFirstFreeDefaultName) {
  Type("a");
  EXPECT_FALSE(Doc->NewSave()); // cancelled
  WriteBytes(Dir.File("新規1.txt"), "");
  EXPECT_FALSE(Doc->NewSave());
  ASSERT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Requests[0].initialFolder, Dir.Path);
  EXPECT_EQ(Requests[0].suggestedName, "新規1.txt");
  EXPECT_EQ(Requests[0].defaultExt, "txt");
  EXPECT_EQ(Requests[1].suggestedName, "新規2.txt");
  EXPECT_TRUE(Doc->Modified());
}

TEST_F(DocumentTest, SavesUnderSuggestedNameInUtf8) {
  Type("a");
  ASSERT_FALSE(Doc->NewSave());
  // Used only to build the choice. The next NewSave adds a request, which may move the ones before
  // it, so the reference is not to be read after that.
  const TSaveAsRequest &req = Requests[0];
  Choices.push_back({req.initialFolder + req.suggestedName, 1});
  ASSERT_TRUE(Doc->NewSave());
  // Looks for the name by its UTF-8 bytes, so a name written in the document's Shift-JIS would not
  // be found.
  EXPECT_TRUE(fs::exists(fs::path(Dir.Path) / fs::path(u8"新規1.txt")));
}

// A default name gets a number and, if it has no extension, .txt, so "memo" becomes memo1.txt. A
// document that has a name offers that name unchanged, and the empty default extension keeps the
// dialog from adding one.
TEST_F(DocumentTest, SuggestionFollowsDefaultNameAndFileName) {
  Settings.DefFileName = "memo"; // no extension: .txt
  Doc->NewSave();
  EXPECT_EQ(Requests.back().suggestedName, "memo1.txt");
  Loaded("named.htm", "x");
  Doc->NewSave();
  EXPECT_EQ(Requests.back().suggestedName, "named.htm");
  EXPECT_EQ(Requests.back().defaultExt, "") << "a named document gives no extension";
}

TEST_F(DocumentTest, MissingFolderStartsDialogOnDesktop) {
  TempDir desktop;
  Desktop = desktop.Path;
  Settings.fdir = Dir.File("gone/");
  // Made again after both folders are set, so that the new document starts with them.
  Remake();
  EXPECT_EQ(Doc->DialogFolder(), desktop.Path);
  Doc->NewSave();
  EXPECT_EQ(Requests.back().initialFolder, desktop.Path);
}

// Both saves pick filter 3. Saving over exists.txt leaves FIndex at 1, so the second dialog still
// opens with 1, and only fresh.txt, which was not there before, makes it 3.
TEST_F(DocumentTest, FilterIndexRememberedOnlyForNewFiles) {
  Settings.FIndex = 1;
  WriteBytes(Dir.File("exists.txt"), "");
  Choices.push_back({Dir.File("exists.txt"), 3});
  ASSERT_TRUE(Doc->NewSave());
  EXPECT_EQ(Settings.FIndex, 1);
  Choices.push_back({Dir.File("fresh.txt"), 3});
  ASSERT_TRUE(Doc->NewSave());
  EXPECT_EQ(Settings.FIndex, 3);
  EXPECT_EQ(Requests[1].filterIndex, 1);
}

// ---- closing --------------------------------------------------------------------------

TEST_F(DocumentTest, UnmodifiedClosesWithoutQuestion) {
  EXPECT_TRUE(Doc->TryClose(false));
  EXPECT_TRUE(Questions.empty());
}

// One run of the closing question. An answer of 1 saves and closes, 2 closes without saving, and 3
// keeps the document open.
struct CloseCase {
  const char *name;
  // Changes only the wording of the third choice. TryClose returns false for it in both forms.
  bool offer;
  std::deque<int> answers;
  bool result;
};

class TryCloseTest : public DocumentTest, public ::testing::WithParamInterface<CloseCase> {};

// The typed document has no name, so answer 1 leads to the save as. With no choice queued that is
// cancelled, and the question comes again: the answers 1 and 2 end in true only through the second
// question.
TEST_P(TryCloseTest, Answers) {
  const CloseCase &c = GetParam();
  Type("x");
  Answers = c.answers;
  EXPECT_EQ(Doc->TryClose(c.offer), c.result);
  EXPECT_TRUE(Answers.empty());
  ASSERT_FALSE(Questions.empty());
  const Question &q = Questions[0];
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

TEST_F(DocumentTest, SaveAnswerSavesNamedFile) {
  const std::string file = Loaded("doc.txt", "a");
  Type("b");
  Answers = {1};
  EXPECT_TRUE(Doc->TryClose(false));
  // The question names the file without its folder.
  EXPECT_EQ(Questions[0].text, "\"doc.txt\"を閉じますか？又、保存しますか？");
  EXPECT_EQ(ReadBytes(file), "ba");
}

// With every write failing, answer 1 leads to a failed save and then to a failed save as, each
// told once. The question comes back, and answer 3 leaves the document open. Nothing may be lost
// on the way: the old file, the text and its modified mark stay.
TEST_F(DocumentTest, FailingSaveAsksAgain) {
  const std::string file = Loaded("doc.txt", "a");
  Type("b");
  plat::SetWriteFaultForTesting([](size_t) { return ENOSPC; });
  Choices.push_back({Dir.File("other.txt"), 1});
  Answers = {1, 3};
  EXPECT_FALSE(Doc->TryClose(false));
  EXPECT_EQ(Questions.size(), 2u);
  EXPECT_EQ(Told.size(), 2u); // the save and the save as
  EXPECT_EQ(ReadBytes(file), "a");
  EXPECT_FALSE(fs::exists(Dir.File("other.txt")));
  EXPECT_TRUE(Doc->Modified());
}

// ---- reverting and emptying ---------------------------------------------------------

TEST_F(DocumentTest, Revert) {
  const std::string file = Loaded("doc.txt", "saved");
  Type("x");
  // Here 2 is the cancel choice, which is also the preselected one, so the typed text survives
  // unless the user picks OK.
  Answers = {2};
  Doc->Revert();
  EXPECT_EQ(Ed.GetText(), "xsaved");
  EXPECT_EQ(Questions.back().text, "保存されている状態に戻します");
  EXPECT_EQ(Questions.back().choices, (std::vector<std::string>{"OK", "キャンセル"}));
  EXPECT_EQ(Questions.back().defaultIndex, 2);

  // The file now holds another code than when it was opened. Reverting has to detect the code
  // again and not reuse the old one, or the EUC-JP bytes would be shown as Shift-JIS.
  WriteBytes(file, EucJp);
  Answers = {1};
  Doc->Revert();
  EXPECT_EQ(Ed.GetText(), SjisJp);
  EXPECT_EQ(Doc->JCode(), jciEuc);
  EXPECT_FALSE(Doc->Modified());

  fs::remove(file);
  Doc->Revert();
  // Told holds the messages of the whole test, so this also shows that the two earlier reverts
  // told nothing.
  EXPECT_EQ(Told, std::vector<std::string>{"ファイルが見つかりません"});
}

// The window opens the file its own way (on a thread for a large one): the
// document hands revert's file to it.
TEST_F(DocumentTest, RevertOpensThroughTheSeamWhenGivenOne) {
  const std::string file = Loaded("doc.txt", "saved");
  Type("x");
  std::vector<std::string> opened;
  TDocumentSeam seam;
  seam.Ask = [](const std::string &, const std::vector<std::string> &, int) { return 1; };
  // Takes the place of the document's own reading. It only notes the name, so the text must still
  // be "xsaved" after the revert.
  seam.Open = [&](const std::string &name, TReadAs) { opened.push_back(name); };
  TDocument doc(Ed, Settings, std::move(seam));
  // Gives the document a name without reading the file, since Revert needs one to hand over.
  doc.ChangeFileName(file);
  doc.Revert();
  EXPECT_EQ(opened, std::vector<std::string>{file});
  EXPECT_EQ(Ed.GetText(), "xsaved");
}

// Emptying drops the text, the name, the history and the file's identity. The EUC-JP and LF taken
// from the file stay, and so does the folder, so the next text is saved the same way and the next
// dialog starts in the same place.
TEST_F(DocumentTest, EmptyingKeepsTheSaveSettingsAndTheFolder) {
  Loaded("doc.txt", EucJp + "\n");
  Type("x");
  Doc->Empty();
  EXPECT_EQ(Ed.GetText(), "");
  EXPECT_FALSE(Doc->Modified());
  EXPECT_FALSE(Ed.History().CanUndo());
  EXPECT_EQ(Doc->FileName(), "");
  EXPECT_EQ(Doc->Folder(), Dir.Path);
  EXPECT_EQ(Doc->JCode(), jciEuc);
  EXPECT_EQ(Doc->RCode(), rciLf);
  EXPECT_FALSE(Doc->Loaded().identity);
}

// ---- the save settings ---------------------------------------------------------------

TEST_F(DocumentTest, SaveSettingsStartAsTheDefaultsAndSnapOnlyWhenChosen) {
  Settings.DefJCT = jciEuc;
  Settings.DefRCT = rciLf;
  // A document takes its save settings from the defaults when it is made, so changing Settings
  // needs a new one to show.
  Remake();
  EXPECT_EQ(Doc->JCode(), jciEuc);
  EXPECT_EQ(Doc->RCode(), rciLf);
  // Set keeps the default item as it is, while Choose replaces it with what the settings stand
  // for, here EUC-JP and LF. A code chosen by name, such as jciUtf8, is kept by Choose as well.
  Doc->SetJCode(jciDefault);
  Doc->SetRCode(rciDefault);
  EXPECT_EQ(Doc->JCode(), jciDefault);
  EXPECT_EQ(Doc->RCode(), rciDefault);
  Doc->ChooseJCode(jciDefault);
  Doc->ChooseRCode(rciDefault);
  EXPECT_EQ(Doc->JCode(), jciEuc);
  EXPECT_EQ(Doc->RCode(), rciLf);
  Doc->ChooseJCode(jciUtf8);
  Doc->ChooseRCode(rciCr);
  EXPECT_EQ(Doc->JCode(), jciUtf8);
  EXPECT_EQ(Doc->RCode(), rciCr);
  // An index no list has is its default item.
  Doc->SetJCode(7);
  Doc->SetRCode(-1);
  EXPECT_EQ(Doc->JCode(), jciDefault);
  EXPECT_EQ(Doc->RCode(), rciDefault);
}

// ---- what the views hear --------------------------------------------------------------

TEST_F(DocumentTest, ListenersHearEachKindOfChangeUntilTheyStop) {
  std::vector<TDocChange> heard;
  // The listener is called only as long as this subscription is held, and resetting it below ends
  // the calls.
  plat::TSubscription listening = Doc->Listen([&](TDocChange c) { heard.push_back(c); });
  Type("x");
  // Compared as a set because one edit may report a kind more than once and in any order. The
  // checks that follow use a vector where the count and the order do matter.
  EXPECT_EQ(std::set<TDocChange>(heard.begin(), heard.end()),
            (std::set<TDocChange>{TDocChange::Modified, TDocChange::Caret}));
  heard.clear();
  // The caret stood behind the typed letter, so this is a real move, and it must not be reported
  // as an edit.
  Ed.MoveCaretTo(0, 0, 0);
  EXPECT_EQ(heard, std::vector<TDocChange>{TDocChange::Caret});
  heard.clear();
  Doc->SetJCode(jciEuc);
  Doc->SetJCode(jciEuc); // no change: nothing said
  Doc->ChangeFileName(Dir.File("a.txt"));
  EXPECT_EQ(heard, (std::vector<TDocChange>{TDocChange::Codes, TDocChange::FileName}));
  heard.clear();
  ASSERT_TRUE(Doc->EditSaveToFile(Dir.File("a.txt")));
  EXPECT_NE(std::find(heard.begin(), heard.end(), TDocChange::Modified), heard.end());
  EXPECT_FALSE(Doc->Modified());

  heard.clear();
  listening.reset();
  Type("y");
  EXPECT_TRUE(heard.empty());
}

// ---- the file on the disk ---------------------------------------------------------------

// What the document knows of its file: the identity taken when it was read,
// the one taken when it was written; another program's change makes the
// file's identity differ from both.
TEST_F(DocumentTest, KnowsItsFileAsLoadedAndAsSaved) {
  EXPECT_FALSE(Doc->Loaded().identity);
  EXPECT_FALSE(Doc->Saved().identity);
  const std::string file = Loaded("doc.txt", "abc\r\n");
  // An ASSERT, because the identity is dereferenced below and may be empty.
  ASSERT_TRUE(Doc->Loaded().identity);
  EXPECT_EQ(Doc->Loaded().name, file);
  EXPECT_EQ(Doc->Loaded().identity, plat::FileIdentityOf(file));
  // Three letters and CR LF make 5 bytes. With the typed x the saved file has 6.
  EXPECT_EQ(Doc->Loaded().identity->Size, 5);
  EXPECT_FALSE(Doc->Saved().identity);

  Type("x");
  ASSERT_TRUE(Doc->FileSave());
  ASSERT_TRUE(Doc->Saved().identity);
  EXPECT_EQ(Doc->Saved().name, file);
  EXPECT_EQ(Doc->Saved().identity, plat::FileIdentityOf(file));
  EXPECT_EQ(Doc->Saved().identity->Size, 6);
  EXPECT_NE(Doc->Saved().identity, Doc->Loaded().identity) << "the save put a new file there";

  // This text is 26 bytes against the 6 saved, so the identities differ by size even if the clock
  // is too coarse to tell the two writes apart.
  WriteBytes(file, "changed by another program");
  EXPECT_NE(plat::FileIdentityOf(file), Doc->Saved().identity);

  const std::string other = Loaded("other.txt", "o");
  EXPECT_EQ(Doc->Loaded().name, other);
  EXPECT_FALSE(Doc->Saved().identity) << "a new file: nothing saved yet";
}

TEST_F(DocumentTest, AFailedOpeningOrSaveKeepsWhatItKnew) {
  const std::string file = Loaded("doc.txt", "abc");
  // A copy, so that later changes to what the document holds cannot change the value compared
  // with.
  const auto loaded = Doc->Loaded().identity;
  // The document already has a name, so the missing file is refused and not taken as a new one.
  Doc->EditLoad(Dir.File("missing.txt"));
  EXPECT_EQ(Doc->Loaded().identity, loaded);
  Type("x");
  plat::SetWriteFaultForTesting([](size_t) { return ENOSPC; });
  EXPECT_FALSE(Doc->EditSaveToFile(file));
  EXPECT_FALSE(Doc->Saved().identity);
  EXPECT_EQ(Doc->Loaded().identity, loaded);
}

// ---- the recovery journal -------------------------------------------------------------

class JournaledDocument : public DocumentTest {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // Giving Remake a folder gives the document a journal. The fixture's own set-up has to come
    // first, as this replaces the document made there.
    Remake(Folder);
  }
  std::optional<TRecovered> OnDisk() const {
    // Reads the journal back from the disk and not from the document, so it sees only what was
    // really written. Call Flush before it, as the latest edits may not be on the disk yet.
    return ReplayJournal(ReadBytes(Doc->Journal().Path()));
  }
  TempDir State;
  // Built from State and therefore declared after it, since members are initialised in the order
  // they are declared. The tests do not create the folder, so that is left to the journal.
  std::string Folder = State.File("recovery");
};

TEST_F(JournaledDocument, UnsavedWorkIsJournaledWithTheNameAndSaveSettings) {
  const std::string file = Loaded("doc.txt", "abc\r\n");
  EXPECT_FALSE(Doc->Journal().Active()) << "nothing unsaved yet";
  Type("x");
  ASSERT_TRUE(Doc->Journal().Active());
  // Changed while the journal is already running, so the new settings have to reach it and not
  // only those in force when it began.
  Doc->SetJCode(jciEuc);
  Doc->SetRCode(rciLf);
  Type("y");
  Doc->Journal().Flush();
  const auto recovered = OnDisk();
  ASSERT_TRUE(recovered);
  EXPECT_EQ(recovered->text, "xyabc\r\n");
  EXPECT_EQ(recovered->info, (TRecoveryInfo{file, jciEuc, rciLf}));

  // Taken before the save, because the save ends the journal and its path is needed to see that
  // the file is gone.
  const std::string path = Doc->Journal().Path();
  ASSERT_TRUE(Doc->FileSave());
  EXPECT_FALSE(Doc->Journal().Active()) << "saved: nothing left to recover";
  EXPECT_FALSE(fs::exists(path));
}

// Nothing is typed after Restore: the restored text itself counts as unsaved work. lost.txt does
// not exist, and restoring must not need it. The journal read back has to match what was restored,
// so that a second crash loses nothing more.
TEST_F(JournaledDocument, ARecoveredDocumentIsModifiedAndJournaledAtOnce) {
  const TRecovered recovered{{Dir.File("lost.txt"), jciEuc, rciCr}, "recovered text", true};
  Doc->Restore(recovered);
  EXPECT_EQ(Ed.GetText(), "recovered text");
  EXPECT_TRUE(Doc->Modified());
  EXPECT_EQ(Doc->FileName(), Dir.File("lost.txt"));
  EXPECT_EQ(Doc->JCode(), jciEuc);
  EXPECT_EQ(Doc->RCode(), rciCr);
  ASSERT_TRUE(Doc->Journal().Active());
  Doc->Journal().Flush();
  const auto again = OnDisk();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->text, "recovered text");
  EXPECT_EQ(again->info, recovered.info);

  const std::string path = Doc->Journal().Path();
  Doc.reset();
  EXPECT_FALSE(fs::exists(path)) << "a closed document leaves no journal";
}

// The journal a document was recovered from goes once the document's own
// journal holds the text; without a journal of its own, once the document
// is saved or closed (until then it is the only record of the text).
TEST_F(JournaledDocument, TheJournalARecoveredDocumentCameFromGoesOnceItsOwnHoldsTheText) {
  int removed = 0;
  Doc->Restore({{"", 0, 0}, "recovered text", true}, [&] { ++removed; });
  // The flush puts the text into the document's own journal, and only then may the old one go.
  // Closing afterwards must not call the function a second time.
  Doc->Journal().Flush();
  EXPECT_EQ(removed, 1);
  Doc.reset();
  EXPECT_EQ(removed, 1);
}

TEST_F(DocumentTest, WithoutAJournalTheOneRecoveredFromGoesWhenTheDocumentIsSavedOrClosed) {
  WriteBytes(Dir.File("doc.txt"), "as saved before");
  // The file exists, so FileSave writes to it directly and asks for no name. The first pass
  // changes its content, which does not matter to the second, as Restore takes the text from its
  // argument.
  for (bool save : {true, false}) {
    Remake();
    int removed = 0;
    Doc->Restore({{Dir.File("doc.txt"), 0, 0}, "recovered text", true}, [&] { ++removed; });
    EXPECT_EQ(removed, 0);
    if (save) {
      ASSERT_TRUE(Doc->FileSave());
    } else {
      Doc.reset();
    }
    EXPECT_EQ(removed, 1) << save;
  }
}

// A journal that cannot be kept is said once, for the window to tell.
TEST_F(DocumentTest, AJournalThatCannotBeKeptIsReportedOnce) {
  WriteBytes(Dir.File("file"), "x");
  // The folder cannot be made, for root either, since its parent is a regular file. Taking away
  // permissions would not stop root.
  Remake(Dir.File("file/recovery")); // a folder inside a file
  std::vector<TDocChange> heard;
  plat::TSubscription listening = Doc->Listen([&](TDocChange c) {
    if (c == TDocChange::JournalFailed) heard.push_back(c);
  });
  Type("a");
  // The second edit meets the same failure and must add no report. The reason stays available from
  // JournalFailure.
  Type("b");
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_NE(Doc->JournalFailure().find("復元用の記録を残せません"), std::string::npos);
  EXPECT_TRUE(Told.empty()) << "the document tells nothing itself in the middle of an edit";
}

} // namespace
