/*
 * Checks how a settings file that could not be read is protected from being overwritten.
 * ReadSettingsFile sorts the outcome into Missing, Read or Failed; the guard takes it through
 * Loaded, which returns true only for a failure that is news, and BeforeWrite later decides from
 * that state whether a write may go ahead. BeforeWrite does not write the new settings: it returns
 * a permit with the path to write to, after asking the user where needed and moving the old file
 * aside. The guard remembers the answer, so the order of read, Loaded and BeforeWrite matters in
 * each test.
 */
#include "conf/SettingsFileGuard.h"

#include "conf/SettingsFiles.h"
#include "plat/CodePage.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The source text is UTF-8 while the checked files are Shift-JIS, so expected text is converted
// first.
std::string Sj(std::string_view utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

TEST(SettingsBytes, BytesThatAreNotShiftJisTextAreNamedWithTheirPlace) {
  EXPECT_EQ(SettingsBytesProblem(Sj("日付\r\n<\r\nｶﾅ abc")), "");
  // The explicit length keeps the NUL inside the string, which would otherwise end at "a". Places
  // count from 1, so index 1 is reported as byte 2.
  EXPECT_EQ(SettingsBytesProblem(std::string("a\0b", 3)), "2 バイト目に NUL バイトがあります");
  const std::string notSjis = " バイト目が Shift-JIS の文字ではありません";
  EXPECT_EQ(SettingsBytesProblem("ab\x82"), "3" + notSjis);   // a lead byte at the end
  EXPECT_EQ(SettingsBytesProblem("\x82\r\n"), "1" + notSjis); // before a line break
  EXPECT_EQ(SettingsBytesProblem("\xFF"), "1" + notSjis);
  EXPECT_EQ(SettingsBytesProblem("\xE3\x81\x82"), "3" + notSjis); // UTF-8 あ: a pair, then a lead
}

class SettingsFile : public ::testing::Test {
protected:
  void SetUp() override {
    // A fixed stamp makes the name of a kept file predictable: "part1-20250131-235959.broken".
    guard.Stamp = [] { return std::string("20250131-235959"); };
  }
  // Answers `answer` and notes each question.
  TSettingsAsk Answering(int answer) {
    // Answer 1 agrees to overwriting and 2 declines; declining is expected to be the preselected
    // choice. The callback captures the fixture and must not outlive it.
    return [this, answer](const std::string &text, const std::vector<std::string> &choices,
                          int preselected) {
      asked.push_back(text);
      EXPECT_EQ(choices.size(), 2u);
      EXPECT_EQ(preselected, 2);
      return answer;
    };
  }
  // Brings the guard into the state after a failed read. The bytes must be unreadable, or Loaded
  // returns false and the check here fails.
  TSettingsRead Held(const std::string &bytes) {
    WriteBytes(part1, bytes);
    TSettingsRead read = ReadSettingsFile(part1);
    EXPECT_TRUE(guard.Loaded(read));
    return read;
  }

  TempDir dir;
  // Members are initialised in the order of declaration: the path needs the folder above it, and
  // the guard needs the path.
  std::string part1 = SettingsFilePath(dir.Path, SettingsIniFile);
  TSettingsFileGuard guard{part1};
  std::vector<std::string> asked;
};

TEST_F(SettingsFile, ReadingTellsAFileFromNoneAndFromOneThatCannotBeTaken) {
  EXPECT_EQ(ReadSettingsFile(part1).kind, TSettingsRead::Missing);
  WriteBytes(part1, "[Edit]\r\n");
  TSettingsRead read = ReadSettingsFile(part1);
  EXPECT_EQ(read.kind, TSettingsRead::Read);
  EXPECT_EQ(read.bytes, "[Edit]\r\n");

  const std::string other = dir.File("elsewhere");
  fs::rename(part1, other);
  fs::create_symlink(other, part1);
  EXPECT_EQ(ReadSettingsFile(part1).bytes, "[Edit]\r\n"); // a link is read through

  fs::remove(other); // now it points at nothing
  read = ReadSettingsFile(part1);
  // A link to nothing is Failed and not Missing, so a later write has to ask instead of treating
  // the place as free.
  EXPECT_EQ(read.kind, TSettingsRead::Failed);
  EXPECT_EQ(read.reason, "リンク先 " + other + " がありません");

  fs::remove(part1);
  fs::create_directory(part1);
  EXPECT_EQ(ReadSettingsFile(part1).kind, TSettingsRead::Failed);
}

TEST_F(SettingsFile, AFailureIsReportedWithWhatIsUsedInsteadAndThatTheFileIsKept) {
  const TSettingsRead read = Held(std::string("x\0", 2));
  EXPECT_EQ(guard.FailureText(read), "設定ファイル " + part1 +
                                         " を読み込めませんでした（2 バイト目に NUL "
                                         "バイトがあります）。既定の設定を使います。\r\n"
                                         "このファイルは、確認するまで上書きしません。");
  EXPECT_FALSE(guard.Loaded(read)); // known already: not news
}

TEST_F(SettingsFile, AGoodFileIsWrittenUnasked) {
  WriteBytes(part1, "[Edit]\r\n");
  // False means only that there is nothing new to report; it is also the answer for a file that
  // reads well.
  EXPECT_FALSE(guard.Loaded(ReadSettingsFile(part1)));
  // The scripted answer would refuse, so a granted permit shows that the question was never put.
  const TSettingsFileGuard::TPermit permit = guard.BeforeWrite(Answering(2));
  EXPECT_TRUE(permit.write);
  EXPECT_EQ(permit.path, part1);
  EXPECT_FALSE(permit.fresh);
  EXPECT_TRUE(asked.empty());
}

TEST_F(SettingsFile, NoIsAskedOnceAndHoldsForTheRunUntilTheFileReadsWell) {
  Held(std::string("x\0", 2));
  EXPECT_FALSE(guard.BeforeWrite(Answering(2)).write);
  // This answer would agree, but the earlier refusal still holds and the question is not repeated.
  EXPECT_FALSE(guard.BeforeWrite(Answering(1)).write);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0],
            "設定ファイル " + part1 +
                " を読み込めなかったため、まだ上書きしていません。\r\n今の設定で上書きしま"
                "すか？元のファイルは " +
                part1 +
                "-20250131-235959.broken として残します。\r\n書き込まなければ、今回の設"
                "定の変更は保存されません。");
  WriteBytes(part1, "[Edit]\r\n"); // the user mended it
  // A good read lifts the refusal. The next call is granted although its scripted answer is no.
  guard.Loaded(ReadSettingsFile(part1));
  EXPECT_TRUE(guard.BeforeWrite(Answering(2)).write);
}

TEST_F(SettingsFile, YesKeepsTheFileUnderAFreeDatedNameFirst) {
  const std::string damaged("x\0", 2);
  Held(damaged);
  // The first dated name is taken, so the damaged file must go to the next free one, with "-2"
  // before ".broken", and the older copy stays untouched.
  WriteBytes(part1 + "-20250131-235959.broken", "an older copy");
  const TSettingsFileGuard::TPermit permit = guard.BeforeWrite(Answering(1));
  EXPECT_TRUE(permit.write);
  EXPECT_TRUE(permit.fresh);
  EXPECT_EQ(permit.path, part1);
  // The damaged file has already been moved when the permit comes back, so nothing stands at the
  // path until the caller writes; the permit's fresh flag goes with this.
  EXPECT_FALSE(fs::exists(part1));
  EXPECT_EQ(ReadBytes(part1 + "-20250131-235959-2.broken"), damaged);
  EXPECT_EQ(ReadBytes(part1 + "-20250131-235959.broken"), "an older copy");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("-20250131-235959-2.broken"), std::string::npos);
  EXPECT_TRUE(guard.BeforeWrite(Answering(2)).write); // the file is the program's now
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(SettingsFile, ALinkThatPointsAtNothingStaysAndWithConsentItsTargetIsWritten) {
  fs::create_directory(dir.File("dotfiles"));
  const std::string target = dir.File("dotfiles/part1");
  // The target's folder exists but the target does not, so the link dangles while a write to the
  // target is possible.
  fs::create_symlink(target, part1);
  EXPECT_TRUE(guard.Loaded(ReadSettingsFile(part1)));
  EXPECT_FALSE(guard.BeforeWrite(Answering(2)).write);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("リンク先 " + target + " がありません"), std::string::npos) << asked[0];

  // A new guard is needed because the first one keeps its refusal.
  TSettingsFileGuard later(part1); // another run: yes
  later.Loaded(ReadSettingsFile(part1));
  const TSettingsFileGuard::TPermit permit = later.BeforeWrite(Answering(1));
  EXPECT_TRUE(permit.write);
  // The permit names the target and not the link. Replacing the file at the link's own path would
  // destroy the link.
  EXPECT_EQ(permit.path, target);
  EXPECT_TRUE(fs::is_symlink(part1));
}

TEST_F(SettingsFile, AFileGoneSinceTheFailedReadIsWrittenUnasked) {
  Held(std::string("x\0", 2));
  fs::remove(part1);
  // The unreadable file is gone, so there is nothing left to protect and no reason to ask.
  EXPECT_TRUE(guard.BeforeWrite(Answering(2)).write);
  EXPECT_TRUE(asked.empty());
}

TEST_F(SettingsFile, AWriteWhileTheQuestionIsUpWaitsForTheAnswer) {
  Held(std::string("x\0", 2));
  // Starts as true, so the false checked below can only come from the inner call.
  bool innerWrote = true;
  TSettingsAsk ask = [&](const std::string &, const std::vector<std::string> &, int) {
    // The question's event loop runs another write of the same file.
    innerWrote = guard.BeforeWrite(Answering(1)).write;
    return 2;
  };
  EXPECT_FALSE(guard.BeforeWrite(ask).write);
  EXPECT_FALSE(innerWrote);
  // The inner call was refused without a second question, as its own callback would have noted one
  // here.
  EXPECT_TRUE(asked.empty());
}

TEST_F(SettingsFile, AFileThatCannotBeKeptIsNotWrittenAndSaysWhy) {
  const std::string damaged("x\0", 2);
  Held(damaged);
  const std::string folder = dir.Path;
  // Root is not stopped by permission bits, so it needs the immutable attribute; for other users a
  // folder without write permission is enough to block the rename.
  const bool locked = geteuid() == 0
                          ? std::system(("chattr +i '" + folder + "' 2>/dev/null").c_str()) == 0
                          : ::chmod(folder.c_str(), 0555) == 0;
  // Not every file system or container lets the attribute be set, and without the lock the test
  // would prove nothing.
  if (!locked) GTEST_SKIP() << "no folder can be locked here";
  const TSettingsFileGuard::TPermit permit = guard.BeforeWrite(Answering(1));
  // Unlocked before the checks, so that the temporary folder can be deleted even if one of them
  // fails.
  if (geteuid() == 0) std::system(("chattr -i '" + folder + "'").c_str());
  ::chmod(folder.c_str(), 0700);
  EXPECT_FALSE(permit.write);
  EXPECT_NE(permit.error.find(part1 + "-20250131-235959.broken として残せなかったため"),
            std::string::npos)
      << permit.error;
  EXPECT_EQ(ReadBytes(part1), damaged);
  // Consent that could not be carried out counts as settled for this run, so the user is not asked
  // at every save.
  EXPECT_FALSE(guard.BeforeWrite(Answering(1)).write); // not asked again this run
  EXPECT_EQ(asked.size(), 1u);
}

} // namespace
