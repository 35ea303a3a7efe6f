/*
 * Checks the name of the settings folder and the start-up step that makes sure it exists.
 * EnsureSettingsDir gets the path and two callbacks, one that asks and one that tells, and returns
 * whether the start may go on. The scripted callbacks note both kinds of message in one list, so a
 * test can compare the whole dialogue and its order as well as what is on the disk afterwards.
 */
#include "conf/SettingsFolder.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Scripted start-up questions that keep what was asked and told, in order.
struct Questions {
  // Choices count from 1: 1 is はい and 2 is いいえ.
  int answer = 1;
  std::vector<std::string> seen;
  // Both callbacks capture this object, so it must outlive the call they are passed to.
  TStartQuestions Get() {
    return {[this](const std::string &text, const std::vector<std::string> &choices, int def) {
              seen.push_back("ask:" + text);
              EXPECT_EQ(choices, (std::vector<std::string>{"はい", "いいえ"}));
              EXPECT_EQ(def, 1);
              return answer;
            },
            [this](const std::string &text) { seen.push_back("tell:" + text); }};
  }
};

// The mode must be exactly 0700: access for the owner and nobody else.
bool IsPrivateFolder(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0777) == 0700;
}

} // namespace

TEST(SettingsFolder, TheSettingsFolderIsNamedAfterTheInstance) {
  EXPECT_EQ(SettingsDirIn("/home/u/.config"), "/home/u/.config/KM271954-jp,Torvel/");
  // A base that already ends in a slash does not get a second one.
  EXPECT_EQ(SettingsDirIn("/x/"), "/x/KM271954-jp,Torvel/");
}

TEST(SettingsFolder, AnExistingFolderAsksNothing) {
  TempDir tmp;
  Questions q;
  EXPECT_TRUE(EnsureSettingsDir(tmp.Path, q.Get()));
  EXPECT_TRUE(q.seen.empty());
}

TEST(SettingsFolder, YesCreatesTheFolderAndItsMissingParents) {
  TempDir tmp;
  // Three levels are missing here: "fresh", ".config" and the folder itself.
  std::string dir = tmp.Path + "fresh/.config/KM271954-jp,Torvel/";
  Questions q;
  EXPECT_TRUE(EnsureSettingsDir(dir, q.Get()));
  EXPECT_EQ(q.seen, (std::vector<std::string>{"ask:" + std::string(InstallQuestionText),
                                              "tell:" + dir + "にインストールします",
                                              "tell:インストールに成功しました"}));
  EXPECT_TRUE(IsPrivateFolder(dir));
  EXPECT_TRUE(IsPrivateFolder(tmp.Path + "fresh/.config"));
}

TEST(SettingsFolder, NoEndsTheStartWithoutCreatingAnything) {
  TempDir tmp;
  std::string dir = tmp.Path + "KM271954-jp,Torvel/";
  Questions q;
  q.answer = 2;
  EXPECT_FALSE(EnsureSettingsDir(dir, q.Get()));
  EXPECT_EQ(q.seen, (std::vector<std::string>{
                        "ask:" + std::string(InstallQuestionText),
                        "tell:Torvel起動エラー：\r\nインストールされていないと起動できません"}));
  struct stat st {};
  // A refusal must leave no trace, so looking up the folder has to fail.
  EXPECT_NE(::stat(dir.c_str(), &st), 0);
}

TEST(SettingsFolder, AFolderThatCannotBeMadeIsReportedTwice) {
  TempDir tmp;
  // A plain file stands where the parent folder should be.
  std::ofstream(tmp.Path + "blocker") << "x";
  // A folder cannot be created below a plain file, whoever runs the test, while a mere lack of
  // permission would not stop root.
  std::string dir = tmp.Path + "blocker/KM271954-jp,Torvel/";
  Questions q;
  EXPECT_FALSE(EnsureSettingsDir(dir, q.Get()));
  EXPECT_EQ(q.seen, (std::vector<std::string>{
                        "ask:" + std::string(InstallQuestionText),
                        "tell:" + dir + "にインストールします", "tell:インストールに失敗しました",
                        "tell:Torvel起動エラー：\r\nインストールされていないと起動できません"}));
}

TEST(SettingsFolder, AFileInThePlaceOfTheFolderIsNoFolder) {
  TempDir tmp;
  // Kept without the trailing slash, since a path that ends in one cannot name a plain file; the
  // call below adds it.
  std::string dir = tmp.Path + "KM271954-jp,Torvel";
  std::ofstream(dir) << "x";
  Questions q;
  EXPECT_FALSE(EnsureSettingsDir(dir + "/", q.Get()));
  ASSERT_FALSE(q.seen.empty());
  EXPECT_EQ(q.seen.back(), "tell:Torvel起動エラー：\r\nインストールされていないと起動できません");
}
