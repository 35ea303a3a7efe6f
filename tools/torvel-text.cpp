// torvel-text: the editor's text services on the command line.
#include "tools/HelpText.h"
#include "tools/commands.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

const char kUsage[] = "usage: torvel-text COMMAND [ARGS...]\n"
                      "\n"
                      "Japanese text services of the Torvel editor.\n"
                      "\n"
                      "commands:\n"
                      "  detect FILE...   print each file's character code and line break as the\n"
                      "                   editor judges them\n"
                      "  convert --to sjis|euc|jis|utf8|utf8bom --eol crlf|lf|cr\n"
                      "          [--from sjis|euc|jis|utf8|auto] FILE\n"
                      "                   write FILE converted to standard output\n"
                      "  grep ...         search files with the editor's regular expressions\n"
                      "\n"
                      "'torvel-text COMMAND --help' describes a command; 'torvel-text --version'\n"
                      "prints the version.\n";

const char kUsageJa[] =
    "使い方: torvel-text コマンド [引数...]\n"
    "\n"
    "テキストエディタ Torvel の日本語テキスト処理です。\n"
    "\n"
    "コマンド:\n"
    "  detect ファイル...  それぞれのファイルの文字コードと改行を、エディタと同じ\n"
    "                      ように判定して表示します\n"
    "  convert --to sjis|euc|jis|utf8|utf8bom --eol crlf|lf|cr\n"
    "          [--from sjis|euc|jis|utf8|auto] ファイル\n"
    "                      ファイルを変換して標準出力に書き出します\n"
    "  grep ...            エディタの正規表現でファイルを検索します\n"
    "\n"
    "コマンドの説明は「torvel-text コマンド --help」で、バージョンは\n"
    "「torvel-text --version」で表示します。\n";

} // namespace

// Picks the command by the first argument and hands it the rest; the command's return value
// becomes the exit status.
int main(int argc, char **argv) {
  if (argc < 2) {
    // With no command the usage is an error message, hence standard error and status 2; when asked
    // for below, it is the result and goes to standard output with status 0.
    std::fputs(InUserLanguage(kUsage, kUsageJa), stderr);
    return 2;
  }
  const std::string command = argv[1];
  // argc is at least 2 here, so the range is valid; with a command word alone it is empty.
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "--help" || command == "-h" || command == "help") {
      std::fputs(InUserLanguage(kUsage, kUsageJa), stdout);
      return 0;
    }
    if (command == "--version") {
      // The pieces are joined at compile time, so TORVEL_VERSION must be defined as a string
      // literal.
      std::fputs("torvel-text " TORVEL_VERSION "\n", stdout);
      return 0;
    }
    if (command == "detect") return RunDetect(args);
    if (command == "convert") return RunConvert(args);
    if (command == "grep") return RunGrep(args);
  } catch (const std::exception &e) {
    // Catches what a command lets through, such as an exception thrown outside its own try blocks,
    // and puts the command word before the message.
    std::fprintf(stderr, "torvel-text: %s: %s\n", command.c_str(), e.what());
    return 1;
  }
  // Reached only when no name above matched, since each of those branches returns.
  std::fprintf(stderr, "torvel-text: unknown command '%s'\n\n%s", command.c_str(),
               InUserLanguage(kUsage, kUsageJa));
  return 2;
}
