// torvel-text detect: the character code and line break of files.
#include "jtext/Utf8Text.h"
#include "jtext/jconvert.h"
#include "tools/HelpText.h"
#include "tools/InputFile.h"
#include "tools/ReadWindow.h"
#include "tools/StoreText.h"
#include "tools/commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

// Judges each named file from a single read: the character code from the rows the line store makes
// of it, the line break from the bytes as they were read. RunDetect lends one MemoryFile to
// DetectOne for every name in turn, and DetectOne refills it before the store loads from its path.
// A failure leaves DetectOne as an exception and is caught per file, so the remaining names are
// still examined.
const char kDetectHelp[] =
    "usage: torvel-text detect FILE...\n"
    "\n"
    "Prints one line per file with three tab-separated fields:\n"
    "  the file name;\n"
    "  the character code of the text as the editor reads it (number and name):\n"
    "    0 jcAscii (nothing decided), 1 jcBinary, 2 jcJisNew, 3 jcJisOld,\n"
    "    4 jcEuc, 5 jcSjis, 6 jcEucOrSjis (valid in both, undecided),\n"
    "    7 jcUtf8 (well-formed UTF-8 with a multi-byte character),\n"
    "    8 jcUtf8Bom (UTF-8 starting with the byte-order mark);\n"
    "  the first line break of the file's bytes:\n"
    "    0 leNone, 1 leCrLf, 2 leCr, 3 leLf.\n"
    "Only regular files are read. A file that cannot be read is reported on standard error and the "
    "others are\n"
    "still examined; the exit status is then 1.\n";

const char kDetectHelpJa[] =
    "使い方: torvel-text detect ファイル...\n"
    "\n"
    "ファイルごとに、タブで区切った三つの欄を1行に表示します:\n"
    "  ファイル名\n"
    "  エディタが読んだときのテキストの文字コード（番号と名前）:\n"
    "    0 jcAscii（決まらない）、1 jcBinary、2 jcJisNew、3 jcJisOld、\n"
    "    4 jcEuc、5 jcSjis、6 jcEucOrSjis（どちらとしても正しく、決まらない）、\n"
    "    7 jcUtf8（多バイト文字を含む正しい UTF-8）、\n"
    "    8 jcUtf8Bom（バイト順マークで始まる UTF-8）\n"
    "  ファイルのバイトの最初の改行:\n"
    "    0 leNone、1 leCrLf、2 leCr、3 leLf\n"
    "読むのは通常のファイルだけです。読めないファイルは標準エラー出力に示し、ほか\n"
    "のファイルは続けて調べます。そのときの終了ステータスは 1 です。\n";

// The file is read in pieces of this size: a few of them are all a detection
// holds, whatever the size of the file or of its lines.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// DetectLineEnd of the file's bytes, read only as far as the first line break.
int FileFirstBreak(InputFile &file) {
  TReadWindow window(file, kPieceBytes);
  for (;;) {
    const bool more = window.Read();
    const std::string_view bytes = window.Bytes();
    const std::size_t first = std::min(bytes.find('\r'), bytes.find('\n'));
    if (first == std::string_view::npos) {
      if (!more) return leNone;
      window.Use(bytes.size());
    } else if (bytes[first] == '\n') {
      return leLf;
    } else if (first + 1 < bytes.size()) {
      return bytes[first + 1] == '\n' ? leCrLf : leCr;
    } else {
      if (!more) return leCr; // a CR that is the file's last byte
      window.Use(first);
    }
  }
}

// The code is judged on the text the editor's line store makes of the file
// (its first line break decides how the store reads it), as far as it takes
// to decide.
int StoreTextCode(InputFile &file, int lineEnd) {
  TStoreTextStream store(lineEnd);
  TTextCodeScan scan;
  TReadWindow window(file, kPieceBytes);
  std::string text;
  for (;;) {
    const bool more = window.Read();
    window.Use(store.Put(window.Bytes(), !more, text));
    text.erase(0, scan.Feed(text, !more));
    if (!more || scan.Decided()) return scan.Result();
  }
}

void DetectOne(const std::string &name) {
  InputFile file(name);
  const int lineEnd = FileFirstBreak(file);
  file.Rewind();
  const int code = StoreTextCode(file, lineEnd);
  std::printf("%s\t%d %s\t%d %s\n", name.c_str(), code, JCodeName(code), lineEnd,
              LineEndName(lineEnd));
}

} // namespace

int RunDetect(const std::vector<std::string> &args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(InUserLanguage(kDetectHelp, kDetectHelpJa), stdout);
    return 0;
  }
  if (args.empty()) {
    std::fputs(InUserLanguage(kDetectHelp, kDetectHelpJa), stderr);
    return 2;
  }
  int status = 0;
  for (const std::string &name : args) {
    try {
      DetectOne(name);
    } catch (const std::exception &e) {
      std::fflush(stdout);
      std::fprintf(stderr, "torvel-text: detect: %s\n", e.what());
      status = 1;
    }
  }
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "torvel-text: detect: standard output: %s\n", std::strerror(errno));
    status = 1;
  }
  return status;
}
