// torvel-text convert: a file's bytes in another character code and line break.
#include "jtext/CodeValidity.h"
#include "jtext/Utf8Text.h"
#include "jtext/jconvert.h"
#include "plat/FileIO.h"
#include "tools/ConvertStream.h"
#include "tools/HelpText.h"
#include "tools/InputFile.h"
#include "tools/ReadWindow.h"
#include "tools/commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

namespace {

const char kConvertHelp[] =
    "usage: torvel-text convert --to sjis|euc|jis|utf8|utf8bom --eol crlf|lf|cr\n"
    "                           [--from sjis|euc|jis|utf8|auto] FILE\n"
    "\n"
    "Writes FILE to standard output in the character code given by --to (utf8bom:\n"
    "UTF-8 with the byte-order mark), with the line breaks of its first kind (the\n"
    "kind of the file's first line break) changed to --eol. --from names the\n"
    "file's code ('utf8' with or without the mark); 'auto' (the default) detects\n"
    "it as the editor does, and a file detected as binary or as valid both in\n"
    "EUC-JP and Shift-JIS passes unconverted, as does plain ASCII unless the\n"
    "target is UTF-8 with the mark (a note on standard error says so). The file\n"
    "itself is never written.\n"
    "\n"
    "From UTF-8 to a Japanese code, characters that Shift-JIS cannot hold (emoji,\n"
    "other scripts, most of JIS X 0213) are written as the placeholder 〓; a note\n"
    "on standard error counts them and names the first, and the exit status is 1.\n"
    "To EUC-JP, the JIS X 0212 characters are written as glibc's EUC-JP-MS writes\n"
    "them; only what EUC-JP cannot hold becomes 〓.\n"
    "Of the two Unicode forms of a Shift-JIS character (WAVE DASH and FULLWIDTH\n"
    "TILDE, ...) both are converted. To UTF-8, each character is written in the\n"
    "form glibc's CP932 table gives it.\n";

const char kConvertHelpJa[] =
    "使い方: torvel-text convert --to sjis|euc|jis|utf8|utf8bom --eol crlf|lf|cr\n"
    "                            [--from sjis|euc|jis|utf8|auto] ファイル\n"
    "\n"
    "ファイルを --to の文字コード（utf8bom はバイト順マーク付きの UTF-8）で標準\n"
    "出力に書き出し、最初の種類の改行（ファイルの最初の改行の種類）を --eol の\n"
    "改行に変えます。--from はファイルの文字コードを指定します（'utf8' はマーク\n"
    "の有無を問いません）。'auto'（既定）はエディタと同じように判定し、バイナリ\n"
    "と判定したファイルと、EUC-JP としても Shift-JIS としても正しいファイルは、\n"
    "変換せずにそのまま書き出します。ASCII だけのファイルも、変換先がマーク付き\n"
    "の UTF-8 でなければ同じです（標準エラー出力にそう示します）。ファイルその\n"
    "ものは書き換えません。\n"
    "\n"
    "UTF-8 から日本語の文字コードへの変換では、Shift-JIS にない文字（絵文字、ほ\n"
    "かの文字体系、JIS X 0213 のほとんど）は代わりの 〓 で書き出し、標準エラー\n"
    "出力にその数と最初の文字を示して、終了ステータスを 1 にします。EUC-JP へは\n"
    "JIS X 0212 の文字を glibc の EUC-JP-MS と同じバイトで書き、EUC-JP にない\n"
    "文字だけを 〓 にします。Shift-JIS\n"
    "の一つの文字に Unicode の形が二つあるとき（WAVE DASH と FULLWIDTH TILDE な\n"
    "ど）は、どちらも変換します。UTF-8 への変換では、それぞれの文字を glibc の\n"
    "CP932 の表が与える形で書き出します。\n";

struct Options {
  int to = -1;
  int eol = -1;
  std::optional<int> from; // empty: detect
  std::string file;
};

int CodeOf(const std::string &name) {
  if (name == "sjis") return jcSjis;
  if (name == "euc") return jcEuc;
  if (name == "jis") return jcJisNew;
  if (name == "utf8") return jcUtf8;
  if (name == "utf8bom") return jcUtf8Bom;
  return -1;
}

int LineEndOf(const std::string &name) {
  if (name == "crlf") return leCrLf;
  if (name == "lf") return leLf;
  if (name == "cr") return leCr;
  return -1;
}

// Parses the arguments; an empty result after a message on standard error
// means bad usage.
std::optional<Options> Parse(const std::vector<std::string> &args) {
  Options o;
  auto fail = [](const std::string &why) {
    std::fprintf(stderr, "torvel-text: convert: %s\n\n%s", why.c_str(),
                 InUserLanguage(kConvertHelp, kConvertHelpJa));
    return std::optional<Options>();
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string &a = args[i];
    const bool valued = a == "--to" || a == "--eol" || a == "--from";
    if (valued && i + 1 >= args.size()) return fail(a + " needs a value");
    if (a == "--to") {
      if ((o.to = CodeOf(args[++i])) < 0) return fail("unknown code '" + args[i] + "'");
    } else if (a == "--eol") {
      if ((o.eol = LineEndOf(args[++i])) < 0) return fail("unknown line break '" + args[i] + "'");
    } else if (a == "--from") {
      const std::string &v = args[++i];
      if (v != "auto" && (CodeOf(v) < 0 || v == "utf8bom")) return fail("unknown code '" + v + "'");
      o.from = v == "auto" ? std::nullopt : std::optional<int>(CodeOf(v));
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return fail("unknown option '" + a + "'");
    } else if (!o.file.empty()) {
      return fail("only one FILE can be converted at a time");
    } else {
      o.file = a;
    }
  }
  if (o.to < 0) return fail("--to is required");
  if (o.eol < 0) return fail("--eol is required");
  if (o.file.empty()) return fail("no FILE given");
  return o;
}

// Reading the input and writing standard output into the same file would
// overwrite (or grow) the input while it is read.
void RefuseOutputIntoInput(InputFile &file) {
  if (file.Reader().IsStandardOutput())
    throw std::runtime_error("standard output is the input file; nothing written");
}

const char *CodeName(int code) {
  return code == jcEuc ? "EUC-JP" : code == jcSjis ? "Shift-JIS" : "JIS";
}

// The file is read and converted in pieces of this size, each shared out
// over four threads; a few pieces are all the memory a conversion holds,
// whatever the file's size. UTF-8 takes up to three bytes for one: its
// pieces are smaller.
constexpr std::size_t kPieceBytes = std::size_t{4} << 20;
constexpr std::size_t kUtf8PieceBytes = std::size_t{2} << 20;

// The file's character code as the editor judges it, read only as far as it
// takes to decide.
int DetectedCode(InputFile &file) {
  TTextCodeScan scan;
  TReadWindow window(file, kPieceBytes);
  for (;;) {
    const bool more = window.Read();
    const std::size_t used = scan.Feed(window.Bytes(), !more);
    if (!more || scan.Decided()) return scan.Result();
    window.Use(used);
  }
}

// The code to convert from: the one given, or the one detected (the file is
// then read again from its start).
int SourceCode(const Options &o, InputFile &file) {
  if (o.from) return *o.from;
  const int detected = DetectedCode(file);
  file.Rewind();
  const bool marked = detected == jcAscii && o.to == jcUtf8Bom;
  if ((detected == jcAscii && !marked) || detected == jcBinary || detected == jcEucOrSjis)
    std::fprintf(stderr, "torvel-text: convert: %s: character code %d %s: passed unconverted\n",
                 o.file.c_str(), detected, JCodeName(detected));
  return detected;
}

// With the code given, the output follows the conversion rules all the same;
// the user is told that it came from text the code given does not describe.
// (UTF-8 input is checked where it is decoded.)
class TGivenCodeCheck {
public:
  TGivenCodeCheck(const Options &o) : FOptions(o), FScan(o.from.value_or(jcAscii)) {
    FChecks = o.from && (*o.from == jcEuc || *o.from == jcSjis || *o.from == jcJisNew);
  }
  std::size_t Feed(std::string_view bytes, bool last) {
    if (!FChecks) return bytes.size();
    const std::size_t used = FScan.Feed(bytes, last);
    if (FScan.FirstInvalid() != std::string_view::npos) {
      std::fprintf(stderr,
                   "torvel-text: convert: %s: not valid %s (first bad byte at offset %zu); "
                   "converted as the rules say\n",
                   FOptions.file.c_str(), CodeName(*FOptions.from), FScan.FirstInvalid());
      FChecks = false;
    }
    return used;
  }

private:
  const Options &FOptions;
  TValidityScan FScan;
  bool FChecks;
};

// Converts the file piece by piece to standard output; returns false when a
// character had to be written as the placeholder.
bool ConvertFile(const Options &o, InputFile &file, int source) {
  const bool toUtf8 = o.to == jcUtf8 || o.to == jcUtf8Bom;
  const std::size_t pieceBytes = toUtf8 ? kUtf8PieceBytes : kPieceBytes;
  TConvertStream stream(source, o.to, o.eol, {0, pieceBytes / 4});
  TGivenCodeCheck check(o);
  TReadWindow window(file, pieceBytes);
  std::string out;
  // The conversion and the check each stop at a place of their own: the
  // window keeps the bytes from the earlier one.
  std::size_t streamAhead = 0, checkAhead = 0;
  for (;;) {
    const bool more = window.Read();
    const std::string_view bytes = window.Bytes();
    const std::size_t converted = streamAhead + stream.Put(bytes.substr(streamAhead), !more, out);
    const std::size_t checked = checkAhead + check.Feed(bytes.substr(checkAhead), !more);
    plat::WriteStandardOutput(out);
    out.clear();
    if (!more) break;
    const std::size_t used = std::min(converted, checked);
    window.Use(used);
    streamAhead = converted - used;
    checkAhead = checked - used;
  }
  if (stream.ThreeByte() > 0)
    std::fprintf(stderr, "torvel-text: convert: %s: %ld characters of JIS X 0212\n", o.file.c_str(),
                 stream.ThreeByte());
  if (stream.ThreeByteLost() > 0) {
    std::fprintf(stderr,
                 "torvel-text: convert: %s: %ld characters of JIS X 0212 that Shift-JIS cannot "
                 "hold written as \xE3\x80\x93\n",
                 o.file.c_str(), stream.ThreeByteLost());
    return false;
  }
  if (stream.Lost() > 0) {
    std::fprintf(stderr,
                 "torvel-text: convert: %s: %ld characters that %s cannot hold written as "
                 "\xE3\x80\x93 (the first at line %ld, character %ld)\n",
                 o.file.c_str(), stream.Lost(), o.to == jcEuc ? "EUC-JP" : "Shift-JIS",
                 stream.FirstLost().line, stream.FirstLost().column);
    return false;
  }
  return true;
}

} // namespace

int RunConvert(const std::vector<std::string> &args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(InUserLanguage(kConvertHelp, kConvertHelpJa), stdout);
    return 0;
  }
  const std::optional<Options> o = Parse(args);
  if (!o) return 2;
  try {
    InputFile file(o->file);
    RefuseOutputIntoInput(file);
    if (!ConvertFile(*o, file, SourceCode(*o, file))) return 1;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "torvel-text: convert: %s\n", e.what());
    return 1;
  }
  return 0;
}
