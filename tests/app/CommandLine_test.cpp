/*
 * Checks the informational options at two levels: the first test calls AnswerInfoOption directly
 * with a string stream, the second runs the built binary through a shell and reads what it prints.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/wait.h>

namespace {

TEST(CommandLine, HelpAndVersionAreAnsweredOtherArgumentsAreFiles) {
  const struct {
    std::vector<std::string> args;
    bool japanese;
    // Empty when the arguments are not answered; nothing may be printed then. Only a leading
    // option counts: "-h" before a.txt answers, "--help" after it does not.
    std::optional<int> status;
    std::string out;
  } cases[] = {
      {{"--version"}, false, 0, "torvel " TORVEL_VERSION "\n"},
      {{"--version"}, true, 0, "torvel " TORVEL_VERSION "\n"},
      {{"--help"}, false, 0, TorvelHelpText},
      {{"--help"}, true, 0, TorvelHelpTextJa},
      {{"-h", "a.txt"}, false, 0, TorvelHelpText},
      {{}, false, std::nullopt, ""},
      {{"a.txt", "--help"}, false, std::nullopt, ""},
      {{"-x"}, true, std::nullopt, ""},
  };
  for (const auto &c : cases) {
    std::ostringstream out;
    EXPECT_EQ(AnswerInfoOption(c.args, out, c.japanese), c.status)
        << testing::PrintToString(c.args);
    EXPECT_EQ(out.str(), c.out);
  }
}

// The real program answers without a display and without looking for the
// running instance: its runtime folder stays untouched. Its help speaks the
// language of the locale.
TEST(CommandLine, TheProgramPrintsAndEndsWithoutDisplayOrInstance) {
  char pattern[] = "/tmp/torvel_cli_XXXXXX";
  const std::string run = ::mkdtemp(pattern);
  const struct {
    const char *option;
    const char *locale;
    std::string starts;
  } cases[] = {
      {"--version", "C.UTF-8", "torvel "},
      {"--help", "C.UTF-8", "usage: torvel"},
      {"--help", "ja_JP.UTF-8", "使い方: torvel"},
      {"-h", "ja_JP.eucJP", "usage: torvel"},
  };
  for (const auto &c : cases) {
    // env -i drops DISPLAY and any LC_ALL that would override LANG; stderr is merged, so a stray
    // message ahead of the answer fails the prefix check.
    const std::string command = "env -i XDG_RUNTIME_DIR=" + run + " HOME=" + run +
                                " LANG=" + c.locale + " '" + TORVEL_BIN + "' " + c.option + " 2>&1";
    FILE *p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
      out.append(buf, n);
    const int status = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.option << ": " << out;
    // rfind from position 0 can match only there, making this a prefix test.
    EXPECT_EQ(out.rfind(c.starts, 0), 0u) << c.locale << ": " << out;
  }
  // rmdir refuses a non-empty folder, so success also shows that nothing was left in HOME, the
  // same folder.
  EXPECT_EQ(::rmdir(run.c_str()), 0) << "the runtime folder is no longer empty";
}

} // namespace
