// torvel-text convert: a file's bytes in another character code and line break.
#include "jtext/BigBytes.h"
#include "jtext/CodeValidity.h"
#include "jtext/EucToSjisPieces.h"
#include "jtext/Utf8Exact.h"
#include "jtext/Utf8Text.h"
#include "jtext/jconvert.h"
#include "plat/CodePage.h"
#include "plat/FileIO.h"
#include "tools/HelpText.h"
#include "tools/InputFile.h"
#include "tools/commands.h"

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
    "From UTF-8 to a Japanese code, characters that the target cannot hold (emoji,\n"
    "other scripts, most of JIS X 0213; EUC-JP holds the JIS X 0212 kanji) are\n"
    "written as the placeholder 〓; a note on standard error counts them and names\n"
    "the first, and the exit status is 1. Of the two Unicode forms of a Shift-JIS\n"
    "character (WAVE DASH and FULLWIDTH TILDE, ...) both are converted. EUC-JP's\n"
    "three-byte characters (JIS X 0212) are read as glibc's EUC-JP-MS reads them,\n"
    "and a note counts them; those that Shift-JIS lacks are kept when the target is\n"
    "UTF-8. To UTF-8, each character is written in the form glibc's CP932 table\n"
    "gives it.\n";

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
    "出力にその数と最初の文字を示して、終了ステータスを 1 にします。Shift-JIS\n"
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
std::string ReadAll(const std::string &name) {
  InputFile file(name);
  if (file.Reader().IsStandardOutput())
    throw std::runtime_error("standard output is the input file; nothing written");
  return file.ReadAll();
}

const char *CodeName(int code) {
  return code == jcEuc ? "EUC-JP" : code == jcSjis ? "Shift-JIS" : "JIS";
}

int SourceCode(const Options &o, std::string_view bytes) {
  if (o.from) {
    // The output follows the conversion rules all the same; the user is
    // told that it came from text the code given does not describe.
    // (UTF-8 input is checked where it is decoded.)
    const bool checked = *o.from == jcEuc || *o.from == jcSjis || *o.from == jcJisNew;
    std::size_t bad = checked ? FirstInvalidByte(bytes, *o.from) : std::string_view::npos;
    if (bad != std::string_view::npos)
      std::fprintf(stderr,
                   "torvel-text: convert: %s: not valid %s (first bad byte at offset %zu); "
                   "converted as the rules say\n",
                   o.file.c_str(), CodeName(*o.from), bad);
    return *o.from;
  }
  const int detected = DetectTextCode(bytes);
  const bool marked = detected == jcAscii && o.to == jcUtf8Bom;
  if ((detected == jcAscii && !marked) || detected == jcBinary || detected == jcEucOrSjis)
    std::fprintf(stderr, "torvel-text: convert: %s: character code %d %s: passed unconverted\n",
                 o.file.c_str(), detected, JCodeName(detected));
  return detected;
}

bool IsUtf8(int code) {
  return code == jcUtf8 || code == jcUtf8Bom;
}

// A text read into the editor's Shift-JIS, with the table of the characters
// beyond it, as the editor reads it.
struct Document {
  std::string text;
  TUdcTable table;
};

Document FromUtf8(std::string_view bytes) {
  TUtf8Kept kept = KeepUtf8(bytes, ThreadsFor(bytes.size()));
  return {std::move(kept.text), std::move(kept.table)};
}

// EUC-JP: the three-byte characters (JIS X 0212) that CP932 lacks take
// table codes; a note says how many characters were three-byte ones.
Document FromEuc(const Options &o, std::string_view bytes) {
  Document doc;
  const TEucThreeByte three = SurveyEucThreeByte(bytes, doc.table, ThreadsFor(bytes.size()));
  doc.text = EucToSjisInPieces(bytes, ThreadsFor(bytes.size()), &three.codes);
  if (three.count > 0)
    std::fprintf(stderr, "torvel-text: convert: %s: %ld characters of JIS X 0212\n", o.file.c_str(),
                 three.count);
  return doc;
}

// The line and character of `offset` in Shift-JIS text.
TTextPlace PlaceInSjis(std::string_view sjis, std::size_t offset) {
  TTextPlace place{1, 1};
  for (std::size_t i = 0; i < offset; ++i) {
    if (sjis[i] == '\n') {
      place = {place.line + 1, 1};
      continue;
    }
    if (plat::IsSjisLeadByte(static_cast<unsigned char>(sjis[i]))) ++i;
    ++place.column;
  }
  return place;
}

// The document in a Japanese code: what the code cannot hold becomes 〓, and
// a note says how much and where it starts.
std::string ToJapanese(const Options &o, const Document &doc, bool &lost) {
  const std::size_t first = FirstUnwritable(doc.text, doc.table, o.to == jcEuc ? jcEuc : jcSjis);
  long unwritable = 0;
  std::string out = o.to == jcEuc ? DocumentToEuc(doc.text, doc.table, &unwritable)
                                  : DocumentToSjis(doc.text, doc.table, &unwritable);
  if (o.to == jcJisNew) out = SjisToJis(out);
  if (unwritable > 0) {
    const TTextPlace place = PlaceInSjis(doc.text, first);
    std::fprintf(stderr,
                 "torvel-text: convert: %s: %ld characters that %s cannot hold written as "
                 "\xE3\x80\x93 (the first at line %ld, character %ld)\n",
                 o.file.c_str(), unwritable, o.to == jcEuc ? "EUC-JP" : "Shift-JIS", place.line,
                 place.column);
    lost = true;
  }
  return out;
}

// The bytes of FILE (in `source`) in the target code; `lost` is set when a
// character had to be replaced.
std::string Recode(const Options &o, std::string_view bytes, int source, bool &lost) {
  const bool bom = o.to == jcUtf8Bom;
  if (IsUtf8(source) && IsUtf8(o.to)) {
    if (DetectUtf8(bytes) == jcUtf8Bom) bytes.remove_prefix(3);
    return (bom ? std::string("\xEF\xBB\xBF") : std::string()) + std::string(bytes);
  }
  if (source == jcEuc && o.to == jcEuc) return std::string(bytes);
  if (IsUtf8(source) || (source == jcEuc && o.to != jcJisNew)) {
    const Document doc = IsUtf8(source) ? FromUtf8(bytes) : FromEuc(o, bytes);
    if (IsUtf8(o.to)) return DocumentToUtf8(doc.text, {}, doc.table, bom).bytes;
    return ToJapanese(o, doc, lost);
  }
  if (!IsUtf8(o.to)) return RecodeTextFrom(bytes, source, o.to);
  if (source == jcBinary || source == jcEucOrSjis || (source == jcAscii && !bom))
    return std::string(bytes); // passed unconverted, as the note says
  return DocumentToUtf8(RecodeTextFrom(bytes, source, jcSjis), {}, bom).bytes;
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
    const std::string bytes = ReadAll(o->file);
    bool lost = false;
    const std::string text = Recode(*o, bytes, SourceCode(*o, bytes), lost);
    plat::WriteStandardOutput(ChangeLineEnds(text, o->eol));
    if (lost) return 1;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "torvel-text: convert: %s\n", e.what());
    return 1;
  }
  return 0;
}
