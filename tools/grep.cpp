// torvel-text grep: the editor's regular expressions over files, line by
// line, as the find dialog matches them.
#include "jtext/Utf8Text.h"
#include "jtext/jconvert.h"
#include "plat/CodePage.h"
#include "regex/bmRExp.h"
#include "tools/FileLines.h"
#include "tools/HelpText.h"
#include "tools/commands.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// RunGrep sends this to standard output for --help, and Parse sends it to standard error after the
// reason for bad usage. Its option list and the switch in Parse have to agree.
const char kGrepHelp[] =
    "usage: torvel-text grep [-i] [-F] [-c] [-n] PATTERN FILE...\n"
    "\n"
    "Prints the lines of each FILE that match PATTERN, a regular expression of\n"
    "the editor's find dialog (leftmost-longest; . [] [^] * + ? | () ^ $ and\n"
    "backslash escapes such as \\t, \\x82A0 or \\101). Each file is read as the\n"
    "editor reads it and converted to Shift-JIS as 'convert --from auto --to\n"
    "sjis' converts it; PATTERN is given in UTF-8 and must consist of characters\n"
    "that Shift-JIS can hold. Lines are printed in UTF-8. A UTF-8 file is matched\n"
    "through its Shift-JIS form (a character Shift-JIS cannot hold is 〓 there)\n"
    "and its lines are printed as they stand in the file.\n"
    "\n"
    "  -i  ASCII letters outside classes match both cases\n"
    "  -F  every character of PATTERN stands for itself\n"
    "  -c  print only the number of matching lines of each file\n"
    "  -n  put the 1-based line number before each line\n"
    "\n"
    "With more than one FILE each output line starts with the file name and a\n"
    "colon. Exit status: 0 a line was selected, 1 none was, 2 an error occurred.\n";

const char kGrepHelpJa[] =
    "使い方: torvel-text grep [-i] [-F] [-c] [-n] パターン ファイル...\n"
    "\n"
    "それぞれのファイルから、パターンに一致する行を表示します。パターンはエディ\n"
    "タの検索ダイアログの正規表現です（最左最長一致。. [] [^] * + ? | () ^ $ と、\n"
    "\\t、\\x82A0、\\101 のようなバックスラッシュのエスケープ）。ファイルはエディタ\n"
    "と同じように読み、'convert --from auto --to sjis' と同じように Shift-JIS に\n"
    "変換します。パターンは UTF-8 で、Shift-JIS にある文字だけで指定します。行は\n"
    "UTF-8 で表示します。UTF-8 のファイルは Shift-JIS にした形で照合し（Shift-JIS\n"
    "にない文字はそこでは 〓 です）、行はファイルにあるとおりに表示します。\n"
    "\n"
    "  -i  文字クラスの外の ASCII の英字は、大文字にも小文字にも一致します\n"
    "  -F  パターンのどの文字も、その文字そのものを表します\n"
    "  -c  ファイルごとに、一致した行の数だけを表示します\n"
    "  -n  それぞれの行の前に、1 から数えた行番号を付けます\n"
    "\n"
    "ファイルが二つ以上のときは、出力のそれぞれの行はファイル名とコロンで始まり\n"
    "ます。終了ステータス: 0 一致する行があった、1 なかった、2 エラーが起きた。\n";

struct Options {
  bool ignoreCase = false;
  bool fixed = false;
  bool count = false;
  bool number = false;
  std::string pattern; // UTF-8, as given
  std::vector<std::string> files;
};

// Goes over the arguments once. Options may stand before, between or after the operands; the first
// operand is the pattern and the others are files, so `foo a.txt -n b.txt` numbers the lines of
// both files. An empty result follows a message on standard error, and RunGrep turns it into
// status 2.
std::optional<Options> Parse(const std::vector<std::string> &args) {
  Options o;
  auto fail = [](const std::string &why) {
    std::fprintf(stderr, "torvel-text: grep: %s\n\n%s", why.c_str(),
                 InUserLanguage(kGrepHelp, kGrepHelpJa));
    return std::optional<Options>();
  };
  // Kept apart from o.pattern because an empty argument is a pattern too: testing the string for
  // emptiness would take the first file name as the pattern.
  bool havePattern = false;
  bool optionsEnded = false;
  for (const std::string &a : args) {
    if (!optionsEnded && a == "--") {
      // Only the first "--" is swallowed. A later one is an operand, so `-- -- f` searches f for
      // "--".
      optionsEnded = true;
    } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
      // Letters may be joined: "-in" sets ignoreCase and then number. A lone "-" is too short to
      // get here and counts as an operand.
      for (std::size_t k = 1; k < a.size(); ++k) {
        switch (a[k]) {
        case 'i':
          o.ignoreCase = true;
          break;
        case 'F':
          o.fixed = true;
          break;
        case 'c':
          o.count = true;
          break;
        case 'n':
          o.number = true;
          break;
        default:
          return fail("unknown option '" + a + "'");
        }
      }
    } else if (!havePattern) {
      o.pattern = a;
      havePattern = true;
    } else {
      o.files.push_back(a);
    }
  }
  if (!havePattern) return fail("no PATTERN given");
  if (o.files.empty()) return fail("no FILE given");
  return o;
}

// Buffered standard output; a long piece is written as it stands.
class Output {
public:
  ~Output() { Flush(); }
  void Put(std::string_view s) {
    if (s.size() >= kBuffer) {
      // What is already buffered has to go out first, or the long piece would overtake earlier
      // lines.
      Flush();
      if (std::fwrite(s.data(), 1, s.size(), stdout) != s.size()) FFailed = true;
      return;
    }
    FBuf.append(s);
    if (FBuf.size() >= kBuffer) Flush();
  }
  void Flush() {
    if (!FBuf.empty() && std::fwrite(FBuf.data(), 1, FBuf.size(), stdout) != FBuf.size())
      FFailed = true;
    FBuf.clear();
  }
  // Flushes before answering, since a write error shows only when the bytes leave FBuf, and fflush
  // then covers what stdio still holds. FFailed is never reset, so an early error is still
  // reported at the end.
  bool Failed() {
    Flush();
    return FFailed || std::fflush(stdout) != 0;
  }

private:
  static constexpr std::size_t kBuffer = std::size_t{1} << 16;
  std::string FBuf;
  bool FFailed = false;
};

// Matches one line (with its CR LF) in the mode the options choose, as the
// find dialog's bmreFind does. Each thread of the search has one: the
// compiled pattern keeps caches of its own.
class LineMatcher : public LineFilter {
public:
  // Compiling raises the pattern's errors. The lines of a UTF-8 file are
  // matched in their Shift-JIS form.
  LineMatcher(const Options &o, const std::string &sjisPattern, bool utf8 = false) : FUtf8(utf8) {
    FPattern.SetCharCode(bmccDefaultCharCode());
    FPattern.SetPattern(sjisPattern);
    // Option 0 switches the expression operators, so -F turns it off; option 1 carries -i.
    FPattern.SetOption(0, !o.fixed);
    FPattern.SetOption(1, o.ignoreCase);
    FAutomaton = &FPattern.Compile();
  }

  bool Selects(std::string_view line) override {
    if (FUtf8) {
      // The converted text lives in a member because `line` becomes a view of it; FConverted must
      // stay unchanged until the match below is done.
      FConverted = Utf8ToCp932(line).text;
      line = FConverted;
    }
    // Checked after the conversion, because it is the converted length that is narrowed to int for
    // the matcher.
    if (line.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
      throw std::length_error("a line is longer than 2 GB");
    const TbmCharCode kind = FPattern.GetCharCode();
    // The matcher fills these in, but a line is selected by the sign of the result alone; where
    // the match lies is not used.
    int pos, len;
    return bmreMatchDFA(line.data(), static_cast<int>(line.size()), 0, pos, len, *FAutomaton,
                        *bmreScanReader(kind), *bmreMatchReader(kind)) >= 0;
  }

private:
  TbmRExp FPattern;
  TbmREDFATable *FAutomaton = nullptr;
  bool FUtf8;
  std::string FConverted;
};

// Searches one file. SearchFileLines gets two callbacks: one builds a matcher for the file's
// character code, the other prints a selected line. The options, pattern, output and name are held
// by reference and must outlive the object.
class FileSearch {
public:
  FileSearch(const Options &o, const std::string &sjisPattern, Output &out, const std::string &name)
      : FOptions(o), FPattern(sjisPattern), FOut(out), FName(name) {}

  // Number of matching lines; prints them unless only counting.
  long long Run() {
    // Also records in FUtf8 whether lines arrive as UTF-8. Print depends on it, so a matcher has
    // to be made before the first line is printed.
    auto makeMatcher = [&](int code) {
      FUtf8 = code == jcUtf8 || code == jcUtf8Bom;
      return std::make_unique<LineMatcher>(FOptions, FPattern, FUtf8);
    };
    // Stays empty under -c: no line is printed, and the returned count is the only result.
    SelectedLine print;
    if (!FOptions.count)
      print = [&](long long number, std::string_view line) { Print(number, line); };
    return SearchFileLines(FName, makeMatcher, print);
  }

private:
  void Print(long long number, std::string_view line) {
    std::string head;
    if (FOptions.files.size() > 1) head = FName + ":";
    if (FOptions.number) head += std::to_string(number) + ":";
    FOut.Put(head);
    // Drops the CR LF: a line of "abc" arrives as 5 bytes and leaves 3. With fewer than two bytes
    // the subtraction would wrap round and cut nothing.
    std::string_view body = line.substr(0, line.size() - 2);
    if (FUtf8)
      FOut.Put(body);
    else
      PutAsUtf8(body);
    FOut.Put("\n");
  }

  // A Shift-JIS line in UTF-8, a piece at a time: each piece ends after a
  // byte that is no lead byte, where a character ends.
  void PutAsUtf8(std::string_view sjis) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    while (!sjis.empty()) {
      std::size_t cut = sjis.size();
      if (cut > kPiece) {
        // A trail byte may have a lead byte's value, so one look at the last byte cannot tell
        // where a character ends. If the piece ends in 82 A0 88 9F, both 9F and 88 count as lead
        // bytes, and the cut moves back two bytes to just after A0.
        cut = kPiece;
        while (cut > 0 && plat::IsSjisLeadByte(static_cast<unsigned char>(sjis[cut - 1])))
          --cut;
        if (cut == 0) cut = sjis.size(); // lead bytes only: the line as it is
      }
      FOut.Put(plat::SjisToUtf8(sjis.substr(0, cut)).text);
      sjis.remove_prefix(cut);
    }
  }

  const Options &FOptions;
  const std::string &FPattern;
  Output &FOut;
  const std::string &FName;
  bool FUtf8 = false; // lines are UTF-8, printed as they are
};

} // namespace

int RunGrep(const std::vector<std::string> &args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(InUserLanguage(kGrepHelp, kGrepHelpJa), stdout);
    return 0;
  }
  const std::optional<Options> o = Parse(args);
  if (!o) return 2;
  // The pattern is converted even for UTF-8 files, since those are matched in their Shift-JIS
  // form. A lossy result is refused because it would search for something other than what was
  // typed.
  plat::Converted pattern = plat::Utf8ToSjis(o->pattern);
  if (pattern.lossy) {
    std::fprintf(stderr, "torvel-text: grep: the pattern holds a character that Shift-JIS cannot "
                         "represent (or is not valid UTF-8)\n");
    return 2;
  }
  try {
    // Built only for the exception a bad pattern raises. Without it the same error would come up
    // again for each file, after output may have begun.
    LineMatcher check(*o, pattern.text); // pattern errors show before any file
  } catch (const std::exception &e) {
    std::fprintf(stderr, "torvel-text: grep: %s\n", e.what());
    return 2;
  }
  Output out;
  bool selected = false;
  bool failed = false;
  for (const std::string &name : o->files) {
    // The try stands inside the loop so that a file that fails does not keep the later ones from
    // being searched.
    try {
      FileSearch search(*o, pattern.text, out, name);
      long long count = search.Run();
      selected |= count > 0;
      if (o->count) {
        // Written for a count of zero as well: with two files, one without a match gives
        // "a.txt:0".
        std::string line = o->files.size() > 1 ? name + ":" : std::string();
        out.Put(line + std::to_string(count) + "\n");
      }
    } catch (const std::exception &e) {
      out.Flush();
      std::fprintf(stderr, "torvel-text: grep: %s\n", e.what());
      failed = true;
    }
  }
  // Asked before the status is chosen, so that lost output is not reported as a successful search.
  if (out.Failed()) {
    std::fprintf(stderr, "torvel-text: grep: cannot write the output\n");
    return 2;
  }
  // An error outranks a match: one file with matches and one that cannot be read give 2, not 0.
  if (failed) return 2;
  return selected ? 0 : 1;
}
