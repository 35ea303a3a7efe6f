/*
 * Checks where the answer to a question comes from: an installed answerer first, then the answers
 * file named in the environment, and the presenter callback when neither is there. The file is
 * read one line per question or report, and whatever can't be used gives the question's default.
 * ScriptedEnv sets both environment variables before each test and unsets them afterwards, as they
 * are shared by the whole process. The log is read back as tab-separated lines, one for each
 * question or report.
 */
#include "ui/DialogSeam.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string &s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

// A presenter that must not be reached: scripted answers never show dialogs.
int NoDialog(const TSeamQuestion &) {
  ADD_FAILURE() << "a dialog was shown";
  return 1;
}

// Each test gets its own answers file and log, and leaves the environment clean.
class ScriptedEnv : public ::testing::Test {
protected:
  void SetUp() override {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          ("torvel-seam-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    answers = dir / "answers";
    log = dir / "log";
    setenv("TORVEL_ANSWERS", answers.c_str(), 1);
    setenv("TORVEL_QUESTION_LOG", log.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TORVEL_ANSWERS");
    unsetenv("TORVEL_QUESTION_LOG");
    fs::remove_all(dir);
  }
  void WriteAnswers(const std::string &text, bool append = false) {
    // The stream closes on return, so the text is on disk before the next question is asked.
    // Appending leaves the lines already used in place, so the reading position stays right.
    std::ofstream out(answers, append ? std::ios::app : std::ios::trunc);
    out << text;
  }
  fs::path dir, answers, log;
};

const std::vector<std::string> kCodes = {"Shift-JISとして開く", "EUC-JPとして開く"};

TEST_F(ScriptedEnv, AnswersComeFromTheFileLineByLineThenTheDefault) {
  // Two answers for three questions: the third gets its default, 2. What follows # on a line is
  // ignored.
  WriteAnswers("1\n2  # EUC-JP\n");
  EXPECT_EQ(TDialogSeam::Ask("q1", kCodes, 2, "Torvel", NoDialog), 1);
  EXPECT_EQ(TDialogSeam::Ask("q2", kCodes, 1, "Torvel", NoDialog), 2);
  EXPECT_EQ(TDialogSeam::Ask("q3", kCodes, 2, "Torvel", NoDialog), 2);

  const auto lines = Lines(ReadAll(log));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "ask\tTorvel\tq1\tShift-JISとして開く|EUC-JPとして開く\tdefault=2\tanswer=1\tscripted");
  EXPECT_EQ(lines[2], "ask\tTorvel\tq3\tShift-JISとして開く|EUC-JPとして開く\tdefault=2\tanswer=2\t"
                      "default: answers ran out");
}

TEST_F(ScriptedEnv, ReportsConsumeALineAndAppendedAnswersAreSeen) {
  WriteAnswers("1\n");
  // The report uses up the "1". If it didn't, the question below would get 1 instead of the
  // appended 3.
  TDialogSeam::Tell("saved", "報告", NoDialog);
  // The test answers the next question only now, while the "program" runs.
  WriteAnswers("3\n", true);
  EXPECT_EQ(TDialogSeam::Ask("close?", {"a", "b", "c"}, 1, {}, NoDialog), 3);
  const auto lines = Lines(ReadAll(log));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "tell\t報告\tsaved\t\tdefault=1\tanswer=1\tscripted");
}

TEST_F(ScriptedEnv, BadLinesAndAMissingFileFallBackToTheDefault) {
  // There are two choices, so only 1 and 2 count. Spaces around the number are allowed, other text
  // after it is not. A bad line is used up as well, or the last case would not reach its " 1 ".
  struct Case {
    const char *line;
    int expected;
  } cases[] = {{"0", 2}, {"3", 2}, {"two", 2}, {"1 x", 2}, {"", 2}, {" 1 ", 1}};
  std::string file;
  for (const Case &c : cases)
    file += std::string(c.line) + "\n";
  WriteAnswers(file);
  for (const Case &c : cases)
    EXPECT_EQ(TDialogSeam::Ask("q", kCodes, 2, {}, NoDialog), c.expected) << '"' << c.line << '"';
  EXPECT_NE(ReadAll(log).find("default: bad answer line 3"), std::string::npos);

  fs::remove(answers);
  EXPECT_EQ(TDialogSeam::Ask("q", kCodes, 2, {}, NoDialog), 2);
  EXPECT_NE(ReadAll(log).find("default: answers file unreadable"), std::string::npos);
}

TEST(DialogSeam, LogLineEscapesBreaksTabsAndChoiceBars) {
  // Breaks, tabs and backslashes inside a field are escaped so that one question stays one line
  // with fixed columns. A bar inside a choice becomes \| while the bar between choices stays bare:
  // "a|b" and "c" give a\|b|c.
  TSeamQuestion q{"T", "line1\r\nline2\tx\\y", {"a|b", "c"}, 2};
  EXPECT_EQ(TDialogSeam::LogLine(q, 1, "user"),
            "ask\tT\tline1\\r\\nline2\\tx\\\\y\ta\\|b|c\tdefault=2\tanswer=1\tuser");
}

TEST(DialogSeam, AnInstalledAnswererWinsOverTheEnvironment) {
  // This file doesn't exist, so asking the environment would give the default, 1. Getting 2 below
  // shows that the installed answerer was used.
  setenv("TORVEL_ANSWERS", "/nonexistent/answers", 1);
  TScriptedAnswers script({2});
  {
    TScopedAnswerer scoped(script);
    EXPECT_EQ(TDialogSeam::Ask("q", kCodes, 7, "C", NoDialog), 2);
    // Out of answers: the default, normalised from 7 to 1.
    EXPECT_EQ(TDialogSeam::Ask("q", kCodes, 7, "C", NoDialog), 1);
    TDialogSeam::Tell("done", "C", NoDialog);
  }
  unsetenv("TORVEL_ANSWERS");
  ASSERT_EQ(script.Asked().size(), 3u);
  // The answerer sees the default after it was normalised: 7 is outside the two choices and
  // arrives as 1.
  EXPECT_EQ(script.Asked()[0].DefaultIndex, 1);
  EXPECT_TRUE(script.Asked()[2].IsReport());
  EXPECT_EQ(script.Asked()[2].Text, "done");
}

TEST(DialogSeam, AnAnswerOutsideTheChoicesGivesTheDefault) {
  // Neither 9 nor -1 is within 1 to 3. The second question tells the default from clamping: -1
  // clamped would give 1, but its default 2 is expected.
  TScriptedAnswers script({9, -1});
  TScopedAnswerer scoped(script);
  EXPECT_EQ(TDialogSeam::Ask("q", {"a", "b", "c"}, 3, {}, NoDialog), 3);
  EXPECT_EQ(TDialogSeam::Ask("q", {"a", "b", "c"}, 2, {}, NoDialog), 2);
}

TEST(DialogSeam, WithoutScriptThePresenterAnswers) {
  // A value left in the environment would answer in place of the presenter.
  unsetenv("TORVEL_ANSWERS");
  int shown = 0;
  auto present = [&](const TSeamQuestion &q) {
    ++shown;
    EXPECT_EQ(q.Caption, "質問");
    return 2;
  };
  // The default is 1, so a 2 can come only from the presenter.
  EXPECT_EQ(TDialogSeam::Ask("q", kCodes, 1, "質問", present), 2);
  EXPECT_EQ(shown, 1);
}

} // namespace
