/*
 * Tests the version and help answers at two levels: AnswerInfoOption called directly, with exact
 * status and text, then the built program run through a shell, with its exit code and the start of
 * its output.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/wait.h>

namespace {

// The option must come first: -h before a.txt is answered, --help after it gives nullopt and
// prints nothing.
TEST(CommandLine, HelpAndVersionAreAnsweredOtherArgumentsAreFiles) {
  const struct {
    std::vector<std::string> args;
    std::optional<int> status;
    std::string out;
  } cases[] = {
      {{"--version"}, 0, "torvel " TORVEL_VERSION "\n"},
      {{"--help"}, 0, TorvelHelpText},
      {{"-h", "a.txt"}, 0, TorvelHelpText},
      {{}, std::nullopt, ""},
      {{"a.txt", "--help"}, std::nullopt, ""},
      {{"-x"}, std::nullopt, ""},
  };
  for (const auto &c : cases) {
    std::ostringstream out;
    EXPECT_EQ(AnswerInfoOption(c.args, out), c.status) << testing::PrintToString(c.args);
    EXPECT_EQ(out.str(), c.out);
  }
}

// The real program answers without a display and without looking for the
// running instance: its runtime folder stays untouched.
TEST(CommandLine, TheProgramPrintsAndEndsWithoutDisplayOrInstance) {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/torvel_cli_XXXXXX";
  const std::string run = ::mkdtemp(pattern);
  for (const char *option : {"--version", "--help"}) {
    // env -i drops DISPLAY with the rest of the environment, and 2>&1 brings error output into the
    // checked text.
    const std::string command = "env -i XDG_RUNTIME_DIR=" + run + " HOME=" + run + " '" +
                                TORVEL_BIN + "' " + option + " 2>&1";
    FILE *p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
      out.append(buf, n);
    const int status = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << option << ": " << out;
    EXPECT_EQ(out.rfind(std::string(option) == "--version" ? "torvel " : "usage: torvel", 0), 0u)
        << out;
  }
  // rmdir fails on a folder that still has entries.
  EXPECT_EQ(::rmdir(run.c_str()), 0) << "the runtime folder is no longer empty";
}

} // namespace
