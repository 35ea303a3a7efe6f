/*
 * Runs the notepad mode, settings file and uninstall commands on windows of a fake core and checks
 * what they leave behind. Answers are queued in the core before a command is called; the questions
 * asked, the messages told, the windows opened and the count of uninstall ends are read back from
 * it afterwards. Tests that touch files point the core's settings folder at a temporary one first.
 * The last test changes a setting directly and applies it to a window.
 */
#include "docwin/SettingsCommands.h"

#include "FakeCore.h"
#include "model/Uninstall.h"
#include "tests/support/TempFiles.h"
#include "ui/SonEditWidget.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The core is declared first because both windows are made from it while the members are
// initialised. The second window shows whether a command acted on its own window alone.
struct SettingsCommands : ::testing::Test {
  FakeCore core;
  TMain *main = core.NewWindow();
  TMain *other = core.NewWindow();
  void SetUp() override {
    main->DoUpdate();
    other->DoUpdate();
  }
};

// An answer is the position of a choice counted from 1, so 2 declines and leaves ShowCR on, and 1
// agrees.
TEST_F(SettingsCommands, NotepadModeAsksThenSwitchesTheExtrasOff) {
  core.Answers = {2}; // やめる
  CmdNotepadMode(*main);
  ASSERT_EQ(core.Questions.size(), 1u);
  EXPECT_EQ(core.Questions[0].text, NotepadQuestionText);
  EXPECT_EQ(core.Questions[0].choices, (std::vector<std::string>{"する", "やめる"}));
  EXPECT_EQ(core.Questions[0].defaultIndex, 2);
  EXPECT_TRUE(core.Settings.ShowCR);

  core.Answers = {1};
  CmdNotepadMode(*main);
  EXPECT_FALSE(core.Settings.ShowCR);
  EXPECT_FALSE(core.Settings.VToolBar);
  EXPECT_TRUE(core.Settings.WordWrap);
  // The new settings reach the calling window at once. The other is only marked as pending, and
  // its editor still shows line ends although the shared setting is already off.
  EXPECT_FALSE(main->Edit().ShowCR()) << "applied to the window whose menu was used";
  EXPECT_FALSE(main->SettingsPending);
  EXPECT_TRUE(other->SettingsPending);
  EXPECT_TRUE(other->Edit().ShowCR());
}

TEST_F(SettingsCommands, ShowSettingsFileOpensItsTextInANewWindow) {
  TempDir dir;
  core.SettingsFolder = dir.Path;
  // The line ends are mixed on purpose: the window shows CR LF throughout, below the name of the
  // part and an empty line.
  WriteBytes(dir.File("part1"), "[Window]\r\nWidth=768\nHeight=480");
  CmdShowSettingsFile(*main);
  ASSERT_EQ(core.Mains.size(), 3u);
  TMain *shown = core.Mains.back();
  EXPECT_EQ(shown->Edit().GetText(), "part1\r\n\r\n[Window]\r\nWidth=768\r\nHeight=480");
  // The text is a copy under no file name, so the document is not tied to part1.
  EXPECT_EQ(shown->Document().FileName(), "");
  EXPECT_TRUE(core.Told.empty());
}

TEST_F(SettingsCommands, AnUnreadableSettingsFileIsReportedAndTheWindowStaysEmpty) {
  TempDir dir;
  core.SettingsFolder = dir.Path; // nothing saved yet
  CmdShowSettingsFile(*main);
  ASSERT_EQ(core.Told.size(), 1u);
  EXPECT_NE(core.Told[0].find("part1"), std::string::npos);
  EXPECT_EQ(core.Mains.back()->Edit().GetText(), "");
}

TEST_F(SettingsCommands, UninstallNeedsBothAnswers) {
  TempDir root;
  const std::string dir = root.File("KM271954-jp,Torvel/");
  fs::create_directory(dir);
  WriteBytes(dir + "part1", "x");
  core.SettingsFolder = dir;
  // Declined at the first question, then agreed to and declined at the second: in both runs the
  // file must survive.
  for (std::deque<int> answers : {std::deque<int>{2}, std::deque<int>{1, 2}}) {
    core.Answers = answers;
    CmdUninstall(*main);
    EXPECT_TRUE(fs::exists(dir + "part1"));
    EXPECT_EQ(core.UninstallEnds, 0);
  }
  // The declined runs left their questions in the record; without clearing it the count below
  // would include them.
  core.Questions.clear();
  core.Answers = {1, 1};
  CmdUninstall(*main);
  ASSERT_EQ(core.Questions.size(), 2u);
  EXPECT_EQ(core.Questions[0].choices, (std::vector<std::string>{"今すぐ", "キャンセル"}));
  EXPECT_EQ(core.Questions[1].choices,
            (std::vector<std::string>{"アンインストール", "キャンセル"}));
  EXPECT_EQ(core.Questions[1].defaultIndex, 2);
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_EQ(core.Told, (std::vector<std::string>{UninstalledText}));
  EXPECT_EQ(core.UninstallEnds, 1);
}

// Installed from the Debian package, the program is updated and removed
// with apt: the second question and the last report say so instead of
// speaking of the folder an archive was unpacked into.
TEST_F(SettingsCommands, UninstallOfAPackageInstallSaysHowThePackageGoes) {
  TempDir root;
  const std::string dir = root.File("settings/");
  fs::create_directory(dir);
  core.SettingsFolder = dir;
  core.FromPackage = true;
  core.Answers = {1, 1};
  CmdUninstall(*main);
  ASSERT_EQ(core.Questions.size(), 2u);
  EXPECT_EQ(core.Questions[1].text, UninstallQuestion2PackageText);
  EXPECT_NE(core.Questions[1].text.find("sudo apt remove torvel"), std::string::npos);
  EXPECT_EQ(core.Questions[1].text.find("解凍時"), std::string::npos);
  EXPECT_EQ(core.Told, (std::vector<std::string>{UninstalledPackageText}));
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_EQ(core.UninstallEnds, 1);
}

// An error text goes first, then the heading with one path per line, all joined by CR LF. With
// neither there is no text at all.
TEST(UninstallLeftoversText, NamesWhatWasLeftAndWhy) {
  EXPECT_EQ(UninstallLeftoversText({}), "");
  EXPECT_EQ(UninstallLeftoversText({{"/s/recovery", "/c/backup"}, ""}),
            std::string(UninstallLeftText) + "\r\n/s/recovery\r\n/c/backup");
  EXPECT_EQ(UninstallLeftoversText({{}, "/s: Permission denied"}), "/s: Permission denied");
  EXPECT_EQ(UninstallLeftoversText({{"/c/backup"}, "/s: Permission denied"}),
            "/s: Permission denied\r\n" + std::string(UninstallLeftText) + "\r\n/c/backup");
}

TEST_F(SettingsCommands, UninstallKeepsWhatIsNotOursAndSaysSo) {
  TempDir root;
  const std::string dir = root.File("settings/");
  fs::create_directory(dir);
  WriteBytes(dir + "part3", "x");
  WriteBytes(dir + "notes.txt", "mine");
  core.SettingsFolder = dir;
  core.Answers = {1, 1};
  CmdUninstall(*main);
  ASSERT_EQ(core.Told.size(), 2u);
  // What was left is told before the closing message, and a foreign file does not keep the
  // uninstall from ending.
  EXPECT_NE(core.Told[0].find("notes.txt"), std::string::npos);
  EXPECT_EQ(core.Told[1], UninstalledText);
  EXPECT_FALSE(fs::exists(dir + "part3"));
  EXPECT_EQ(ReadBytes(dir + "notes.txt"), "mine");
  EXPECT_EQ(core.UninstallEnds, 1);
}

TEST_F(SettingsCommands, AFailedRemovalIsReportedAndTheProgramGoesOn) {
  // This folder does not exist, so the removal fails after both questions were agreed to. The one
  // message names the folder, and the program is not ended.
  core.SettingsFolder = "/nonexistent-settings/";
  core.Answers = {1, 1};
  CmdUninstall(*main);
  ASSERT_EQ(core.Told.size(), 1u);
  EXPECT_NE(core.Told[0].find("nonexistent-settings"), std::string::npos);
  EXPECT_EQ(core.UninstallEnds, 0);
}

TEST_F(SettingsCommands, UnwrappedTextGetsAHorizontalScrollBarWhenApplied) {
  // The bar is switched fully on or off with WordWrap, and a changed setting shows only after
  // DoUpdate.
  EXPECT_EQ(main->MainEdit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  core.Settings.WordWrap = false;
  main->DoUpdate();
  EXPECT_EQ(main->MainEdit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  core.Settings.WordWrap = true;
  main->DoUpdate();
  EXPECT_EQ(main->MainEdit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

} // namespace
