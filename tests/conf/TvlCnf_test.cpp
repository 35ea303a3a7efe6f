/*
 * Runs loading and saving of the settings against a real INI file in a temporary folder. A test
 * puts raw bytes or a saved record into the file, passes it through LoadSettings or SaveSettings,
 * and compares the bytes, the parsed keys or the whole record. Both calls take a guard, which
 * carries what happened to the file from one call to the next, so a test drops the guard to stand
 * for a new run. The fixture owns the folder and the guard and clears the simulated write fault
 * after each test.
 */
#include "conf/TvlCnf.h"

#include "conf/SettingsFiles.h"
#include "plat/CodePage.h"
#include "plat/FileIO.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string Desktop = "/home/user/Desktop";

class SettingsFolder : public testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so it needs a writable buffer, and pattern holds the
    // real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "tvlcnf-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // Cleared here as well, so that a test that ends early with the fault set can't make the
    // writes of a later test fail.
    plat::SetWriteFaultForTesting({});
    fs::remove_all(dir);
  }

  std::string Part1() const { return SettingsFilePath(dir, SettingsIniFile); }
  // The guard of part1, as the core window keeps it for the whole run.
  TSettingsFileGuard &Guard() {
    // Built on first use and then shared by the later calls of the test; after guard.reset() the
    // next call builds a new one that remembers nothing.
    if (!guard) guard.emplace(Part1());
    return *guard;
  }
  void WritePart1(const std::string &bytes) const {
    // Binary mode keeps CR LF and NUL bytes as given. The temporary stream closes at the end of
    // the statement, which hands the bytes over before the next read.
    std::ofstream(Part1(), std::ios::binary) << bytes;
  }
  std::string ReadPart1() const {
    std::ifstream in(Part1(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The settings read from a part1 holding `bytes`.
  TTvlCnf Loaded(const std::string &bytes) {
    WritePart1(bytes);
    // The record starts from the defaults, so a key that the bytes lack or that is rejected shows
    // up as its default. A second call in one test replaces the file but keeps the guard.
    TTvlCnf cnf = DefaultTvlCnf(Desktop);
    SettingsResult r = LoadSettings(cnf, Guard());
    EXPECT_TRUE(r.ok) << r.error;
    return cnf;
  }

  std::string dir;
  std::optional<TSettingsFileGuard> guard;
};

// In the record DefFileName is held in Shift-JIS, while fdir and FontName are held as UTF-8 and
// converted on saving; the expected file bytes need this conversion for all three.
std::string Sj(std::string_view utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

TEST_F(SettingsFolder, FreshFolderGetsEveryKeyWithItsDefault) {
  TTvlCnf cnf = DefaultTvlCnf(Desktop);
  SettingsResult r = LoadSettings(cnf, Guard());
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(cnf, DefaultTvlCnf(Desktop));

  ASSERT_TRUE(SaveSettings(cnf, Guard()).ok);
  // The whole file is compared, so this fixes the order of sections and keys, the CR LF line ends,
  // and that an empty FontName still gets its line. A key added to the saved settings must be
  // added here too.
  EXPECT_EQ(ReadPart1(), "[Version]\r\nVersion=304\r\n"
                         "[Window]\r\nVToolBar=1\r\nVStatusBar=1\r\nDefVSideBar=1\r\n"
                         "Max_State=0\r\nWidth=768\r\nHeight=480\r\nmenugra=1\r\nStatusPos=1\r\n"
                         "[Kakomi]\r\nKakomiAge=1\r\nKakomiInterval=400\r\n"
                         "[Save]\r\nFIndex=0\r\nDefFileName=" +
                             Sj("新規.txt") +
                             "\r\nfdir=/home/user/Desktop\r\n"
                             "FileExt=*.txt;*.htm;*.html;*.shtml;*.cgi\r\n"
                             "[Edit]\r\nAutoIndent=0\r\nShowCR=1\r\nShowDS=1\r\nShowEOF=0\r\n"
                             "ShowTab=1\r\nShowUL=0\r\nShowLN=0\r\nShowCN=0\r\nInsL=1\r\n"
                             "WordWrap=1\r\nTabCount=6\r\nColumn=90\r\nKeepUndo=0\r\n"
                             "[Code]\r\nDefJCT=1\r\nRforJ=1\r\nDialog=1\r\n"
                             "[EdCodeit]\r\nDefRCT=1\r\n"
                             "[Print]\r\nPrintBanner=0\r\n"
                             "[View]\r\nFontName=\r\nFontSize=9\r\nColorTheme=-1\r\n"
                             "ShowBackslash=0\r\n");
}

TEST_F(SettingsFolder, EveryKeySurvivesSaveAndLoad) {
  // Each field gets a value other than its default. A key forgotten by the save or the load would
  // come back as the default and break the comparison of the whole records.
  TTvlCnf changed;
  changed.VToolBar = false;
  changed.DefVSideBar = false;
  changed.VStatusBar = false;
  changed.KakomiAge = false;
  changed.Max_State = true;
  changed.Width = 321;
  changed.Height = 241;
  changed.KakomiInterval = 999;
  changed.FIndex = 3;
  changed.DefFileName = Sj("日本語のメモ.txt");
  changed.fdir = "/tmp/作業 フォルダ/";
  changed.FileExt = "*.md;*.rst";
  changed.menugra = false;
  changed.AutoIndent = true;
  changed.ShowCR = false;
  changed.ShowDS = false;
  changed.ShowEOF = true;
  changed.ShowTab = false;
  changed.ShowUL = true;
  changed.ShowLN = true;
  changed.ShowCN = true;
  changed.InsL = false;
  changed.WordWrap = false;
  changed.Column = 177;
  changed.TabCount = 3;
  changed.DefJCT = 2;
  changed.DefRCT = 3;
  changed.RforJ = false;
  changed.Dialog = false;
  changed.PrintBanner = 2;
  changed.StatusPos = false;
  changed.KeepUndo = true;
  changed.FontName = "IPAゴシック";
  changed.FontSize = 14;
  changed.ColorTheme = 1;
  changed.ShowBackslash = true;
  ASSERT_TRUE(SaveSettings(changed, Guard()).ok);

  TTvlCnf back = DefaultTvlCnf(Desktop);
  ASSERT_TRUE(LoadSettings(back, Guard()).ok);
  EXPECT_EQ(back, changed);
  std::string file = ReadPart1();
  EXPECT_NE(file.find("[Version]\r\nVersion=304\r\n"), std::string::npos);
  // The folder is stored in Shift-JIS.
  EXPECT_NE(file.find("fdir=" + Sj("/tmp/作業 フォルダ/") + "\r\n"), std::string::npos);
  // So is the font's name.
  EXPECT_NE(file.find("FontName=" + Sj("IPAゴシック") + "\r\n"), std::string::npos);
}

TEST_F(SettingsFolder, PartialFileReadsItsKeysAndDefaultsTheRest) {
  TTvlCnf cnf = Loaded("[Edit]\r\nColumn=20\r\nShowLN=1\r\n[Kakomi]\r\nKakomiInterval=50\r\n");
  TTvlCnf expected = DefaultTvlCnf(Desktop);
  expected.Column = 20; // used as it is, below the dialog's range
  expected.ShowLN = true;
  expected.KakomiInterval = 50;
  EXPECT_EQ(cnf, expected);
}

struct ValueCase {
  const char *value;
  std::int32_t width; // the default is 768
};

void PrintTo(const ValueCase &c, std::ostream *os) {
  *os << '"' << c.value << '"';
}

class WidthValue : public SettingsFolder, public testing::WithParamInterface<ValueCase> {};

TEST_P(WidthValue, ReadsNumbersAndDefaultsTheRest) {
  EXPECT_EQ(Loaded(std::string("[Window]\r\nWidth=") + GetParam().value + "\r\n").Width,
            GetParam().width);
}

// Blanks around the number and one sign are accepted. 2147483647 is the largest 32-bit value; one
// more is neither wrapped nor clamped but gives 768. A number with other text attached is rejected
// whole: 640px isn't read as 640, nor 0x10 as 0 or 16.
INSTANTIATE_TEST_SUITE_P(Values, WidthValue,
                         testing::Values(ValueCase{"640", 640}, ValueCase{" 640 ", 640},
                                         ValueCase{"-5", -5}, ValueCase{"+7", 7},
                                         ValueCase{"2147483647", 2147483647},
                                         ValueCase{"2147483648", 768}, ValueCase{"abc", 768},
                                         ValueCase{"", 768}, ValueCase{"640px", 768},
                                         ValueCase{"6 40", 768}, ValueCase{"0x10", 768},
                                         ValueCase{"+-5", 768}, ValueCase{"1.5", 768}));

TEST_F(SettingsFolder, BooleanWrittenAsFiveIsOnAndWrittenBackAsOne) {
  // 5 and -1 read as on and 0 as off. The record keeps on or off, not the number, so the save
  // writes 1 in place of 5.
  TTvlCnf cnf = Loaded("[Edit]\r\nShowEOF=5\r\nShowCR=abc\r\nShowDS=0\r\nAutoIndent=-1\r\n");
  EXPECT_TRUE(cnf.ShowEOF);
  EXPECT_TRUE(cnf.ShowCR); // not a number: the default
  EXPECT_FALSE(cnf.ShowDS);
  EXPECT_TRUE(cnf.AutoIndent);
  ASSERT_TRUE(SaveSettings(cnf, Guard()).ok);
  std::string file = ReadPart1();
  EXPECT_NE(file.find("\r\nShowEOF=1\r\n"), std::string::npos);
  EXPECT_EQ(file.find("ShowEOF=5"), std::string::npos);
}

TEST_F(SettingsFolder, DefRctLivesInEdCodeit) {
  EXPECT_EQ(Loaded("[EdCodeit]\r\nDefRCT=3\r\n").DefRCT, 3);
  // DefJCT sits in the same section and is read as 2, which shows that the section was parsed and
  // the misplaced DefRCT was passed over for its default 1.
  TTvlCnf underCode = Loaded("[Code]\r\nDefRCT=3\r\nDefJCT=2\r\n");
  EXPECT_EQ(underCode.DefRCT, 1);
  EXPECT_EQ(underCode.DefJCT, 2);

  TTvlCnf cnf = DefaultTvlCnf(Desktop);
  cnf.DefRCT = 2;
  ASSERT_TRUE(SaveSettings(cnf, Guard()).ok);
  EXPECT_EQ(IniFile::Parse(ReadPart1()).Read("EdCodeit", "DefRCT"), "2");
  EXPECT_EQ(IniFile::Parse(ReadPart1()).Read("Code", "DefRCT"), "3"); // left from the file
}

TEST_F(SettingsFolder, SaveKeepsUnknownSectionsKeysAndComments) {
  WritePart1("; written by hand\r\n"
             "[Mine]\r\nfoo=bar\r\n"
             "[Window]\r\nExtra=1\r\nWidth=100\r\n"
             "[Version]\r\nVersion=200\r\nBuild=7\r\n");
  TTvlCnf cnf = DefaultTvlCnf(Desktop);
  ASSERT_TRUE(LoadSettings(cnf, Guard()).ok);
  EXPECT_EQ(cnf.Width, 100);
  cnf.Width = 800;
  ASSERT_TRUE(SaveSettings(cnf, Guard()).ok);

  std::string file = ReadPart1();
  // rfind with position 0 can match just at the start, so this is a starts-with check. It ends at
  // Width because the keys that were missing may follow it.
  EXPECT_EQ(
      file.rfind("; written by hand\r\n[Mine]\r\nfoo=bar\r\n[Window]\r\nExtra=1\r\nWidth=800\r\n",
                 0),
      0u);
  IniFile ini = IniFile::Parse(file);
  EXPECT_EQ(ini.Read("Version", "Version"), "304");
  EXPECT_EQ(ini.Read("Version", "Build"), "7");
  EXPECT_EQ(ini.Read("Edit", "Column"), "90");
}

// Loading doesn't reset the record when there is no file: Column stays 120 instead of going to 90.
// The caller must fill in the defaults first.
TEST_F(SettingsFolder, MissingFileIsNoError) {
  TTvlCnf cnf = DefaultTvlCnf(Desktop);
  cnf.Column = 120; // a value the caller already holds stays
  SettingsResult r = LoadSettings(cnf, Guard());
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(cnf.Column, 120);
}

TEST_F(SettingsFolder, DamagedFileGivesDefaultsIsReportedAndIsKeptUnlessTheUserAgrees) {
  // The NUL bytes are built separately because the conversion from a literal would end at the
  // first one. They make the whole file count as damaged: the readable Column=120 before them
  // isn't taken over either.
  const std::string damaged = "[Edit]\r\nColumn=120\r\n" + std::string(4, '\0');
  WritePart1(damaged);
  TTvlCnf cnf = DefaultTvlCnf(Desktop);
  SettingsResult r = LoadSettings(cnf, Guard());
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(Part1()), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("NUL"), std::string::npos) << r.error;
  EXPECT_EQ(cnf, DefaultTvlCnf(Desktop));

  std::vector<std::string> asked;
  // Answers with the preselected choice, which leaves the file alone; the yes below picks index 1,
  // which replaces it.
  auto no = [&](const std::string &text, const std::vector<std::string> &, int preselected) {
    asked.push_back(text);
    return preselected;
  };
  // Declining isn't an error: the save returns ok though nothing is written, and the second save
  // doesn't ask again.
  ASSERT_TRUE(SaveSettings(cnf, Guard(), no).ok);
  ASSERT_TRUE(SaveSettings(cnf, Guard(), no).ok); // asked once for the run
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(ReadPart1(), damaged);

  // Agreed (in a later run): the user's file is kept beside it, then written.
  guard.reset();
  ASSERT_FALSE(LoadSettings(cnf, Guard()).ok);
  Guard().Stamp = [] { return std::string("20250131-235959"); };
  auto yes = [](const std::string &, const std::vector<std::string> &, int) { return 1; };
  ASSERT_TRUE(SaveSettings(cnf, Guard(), yes).ok);
  EXPECT_EQ(ReadBytes(Part1() + "-20250131-235959.broken"), damaged);
  EXPECT_EQ(IniFile::Parse(ReadPart1()).Read("Edit", "Column"), "90");
  guard.reset();
  EXPECT_TRUE(LoadSettings(cnf, Guard()).ok);
}

// Ways to make part1 unreadable that hold even for root, who reads any file.
struct Unreadable {
  const char *what;
  void (*make)(const std::string &part1);
  const char *reason;
};

void PrintTo(const Unreadable &u, std::ostream *os) {
  *os << u.what;
}

class UnreadableFile : public SettingsFolder, public testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableFile, IsReportedAndNeverOverwritten) {
  GetParam().make(Part1());
  TTvlCnf cnf = DefaultTvlCnf(Desktop);
  SettingsResult load = LoadSettings(cnf, Guard());
  EXPECT_FALSE(load.ok);
  EXPECT_NE(load.error.find(GetParam().reason), std::string::npos) << load.error;
  EXPECT_EQ(cnf, DefaultTvlCnf(Desktop));

  // Nobody to agree: nothing is written.
  EXPECT_TRUE(SaveSettings(cnf, Guard()).ok);
  // symlink_status looks at the link itself; following a link that points to itself would fail. A
  // regular file here would mean that the save had replaced the folder or the link.
  EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(Part1()))) << "replaced by a new file";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableFile,
    testing::Values(Unreadable{"a folder", [](const std::string &p) { fs::create_directory(p); },
                               "ディレクトリです"},
                    Unreadable{"a link to itself",
                               [](const std::string &p) { fs::create_symlink(p, p); },
                               "シンボリックリンクの階層が多すぎます"}));

TEST_F(SettingsFolder, FailedWriteKeepsTheOldFileAndSaysWhy) {
  const std::string old = "[Edit]\r\nColumn=120\r\n";
  WritePart1(old);
  // Each write that consults the hook gets ENOSPC, whatever its size. A save that truncated part1
  // before writing would lose Column=120, which the last check would catch.
  plat::SetWriteFaultForTesting([](size_t) { return ENOSPC; });
  SettingsResult r = SaveSettings(DefaultTvlCnf(Desktop), Guard());
  plat::SetWriteFaultForTesting({});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("（デバイスに空き領域がありません）"), std::string::npos) << r.error;
  EXPECT_EQ(ReadPart1(), old);
}

TEST_F(SettingsFolder, SaveIntoAMissingFolderFails) {
  TSettingsFileGuard elsewhere(SettingsFilePath(dir + "/no such folder", SettingsIniFile));
  SettingsResult r = SaveSettings(DefaultTvlCnf(Desktop), elsewhere);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error, "");
}

TEST_F(SettingsFolder, FolderIsConvertedBetweenShiftJisAndNativeBytes) {
  EXPECT_EQ(Loaded("[Save]\r\nfdir=" + Sj("/home/u/デスクトップ/") + "\r\n").fdir,
            "/home/u/デスクトップ/");
  // A character CP932 does not map does not survive the conversion: the
  // folder stays.
  EXPECT_EQ(Loaded("[Save]\r\nfdir=/home/\x85\x40\r\n").fdir, Desktop);
}

struct UnstorableFolder {
  const char *what;
  const char *fdir;
};

void PrintTo(const UnstorableFolder &u, std::ostream *os) {
  *os << u.what;
}

class FolderNotStored : public SettingsFolder,
                        public testing::WithParamInterface<UnstorableFolder> {};

TEST_P(FolderNotStored, IsWrittenEmptyAndAddsNoLines) {
  TTvlCnf cnf = DefaultTvlCnf(GetParam().fdir);
  cnf.FontName = GetParam().fdir; // a font's name is stored by the same rule
  ASSERT_TRUE(SaveSettings(cnf, Guard()).ok);
  IniFile ini = IniFile::Parse(ReadPart1());
  EXPECT_EQ(ini.Read("Save", "fdir"), "");
  EXPECT_EQ(ini.Read("View", "FontName"), "");
  // In the line break case a raw write would have started another [Edit] with Column=5 ahead of
  // the real one; 90 shows that no such line came in.
  EXPECT_EQ(ini.Read("Edit", "Column"), "90");
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderNotStored,
                         testing::Values(UnstorableFolder{"not in CP932", "/tmp/Café/"},
                                         UnstorableFolder{"invalid UTF-8", "/tmp/\xFF/"},
                                         UnstorableFolder{"line break",
                                                          "/tmp/a\n[Edit]\nColumn=5/"}));

TEST_F(SettingsFolder, LineBreaksInTextSettingsAreDropped) {
  TTvlCnf cnf = DefaultTvlCnf(Desktop);
  // Unlike a folder, which is stored empty, this text keeps its other characters and loses just CR
  // and LF, so the section and key it spells stay part of one value.
  cnf.DefFileName = "a\r\n[Edit]\r\nColumn=5.txt";
  ASSERT_TRUE(SaveSettings(cnf, Guard()).ok);
  TTvlCnf back = DefaultTvlCnf(Desktop);
  ASSERT_TRUE(LoadSettings(back, Guard()).ok);
  EXPECT_EQ(back.DefFileName, "a[Edit]Column=5.txt");
  EXPECT_EQ(back.Column, 90);
}

} // namespace
