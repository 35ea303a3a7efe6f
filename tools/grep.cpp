// torvel-text grep: the editor's regular expressions over files, line by
// line, as the find dialog matches them.
#include "editor/Sonstrings.h"
#include "jtext/Utf8Text.h"
#include "jtext/jconvert.h"
#include "plat/CodePage.h"
#include "regex/bmRExp.h"
#include "tools/InputFile.h"
#include "tools/commands.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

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

struct Options {
  bool ignoreCase = false;
  bool fixed = false;
  bool count = false;
  bool number = false;
  std::string pattern; // UTF-8, as given
  std::vector<std::string> files;
};

std::optional<Options> Parse(const std::vector<std::string> &args) {
  Options o;
  auto fail = [](const std::string &why) {
    std::fprintf(stderr, "torvel-text: grep: %s\n\n%s", why.c_str(), kGrepHelp);
    return std::optional<Options>();
  };
  bool havePattern = false;
  bool optionsEnded = false;
  for (const std::string &a : args) {
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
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

// Buffered standard output.
class Output {
public:
  ~Output() { Flush(); }
  void Put(std::string_view s) {
    FBuf.append(s);
    if (FBuf.size() >= (1u << 16)) Flush();
  }
  void Flush() {
    if (!FBuf.empty() && std::fwrite(FBuf.data(), 1, FBuf.size(), stdout) != FBuf.size())
      FFailed = true;
    FBuf.clear();
  }
  bool Failed() {
    Flush();
    return FFailed || std::fflush(stdout) != 0;
  }

private:
  std::string FBuf;
  bool FFailed = false;
};

// Matches one line (with its CR LF) in the mode the options choose.
class LineMatcher {
public:
  LineMatcher(const Options &o, std::string sjisPattern)
      : FFixed(o.fixed), FIgnoreCase(o.ignoreCase), FPattern(std::move(sjisPattern)) {
    if (FFixed) {
      FLiteral.SetPattern(FPattern);
      FLiteral.SetOption(0, false);
      FLiteral.SetOption(1, FIgnoreCase);
      FLiteral.Compile();
    } else {
      int pos, len;
      bmreFind(FPattern, FIgnoreCase, "", pos, len); // pattern errors show before any file
    }
  }

  bool Matches(std::string_view line) {
    int pos, len;
    if (!FFixed) return bmreFind(FPattern, FIgnoreCase, line, pos, len);
    TbmCharCode kind = FLiteral.GetCharCode();
    return bmreMatchDFA(line.data(), static_cast<int>(line.size()), 0, pos, len, FLiteral.Compile(),
                        *bmreScanReader(kind), *bmreMatchReader(kind)) >= 0;
  }

private:
  bool FFixed, FIgnoreCase;
  std::string FPattern;
  TbmRExp FLiteral;
};

// Still reachable at exit, so leak checkers do not count it.
TSonStrings *gKeptRows = nullptr;

class FileSearch {
public:
  FileSearch(const Options &o, LineMatcher &matcher, Output &out, const std::string &name)
      : FOptions(o), FMatcher(matcher), FOut(out), FName(name) {}

  // Number of matching lines. The rows of the last file are not freed: the
  // process ends right after, and handing back a million rows one by one
  // takes longer than searching them.
  long long Run(bool last) {
    auto rows = std::make_unique<TSonStrings>();
    // Opened and checked first: the loader then reads that very file once,
    // through its descriptor.
    InputFile file(FName);
    rows->LoadFromFile("/proc/self/fd/" + std::to_string(file.Fd()));
    int code = DetectCode(*rows);
    FUtf8 = code == jcUtf8 || code == jcUtf8Bom;
    if (code == jcJisNew || code == jcJisOld || code == jcEuc)
      SearchText(RecodeTextFrom(rows->GetText(), code, jcSjis));
    else
      SearchRows(*rows);
    if (last) gKeptRows = rows.release();
    return FCount;
  }

private:
  // DetectJCode of the whole text. It reads from the start and stops once it
  // has decided, so the rows of the first megabyte decide for the whole file
  // whenever they decide at all: they end in CR LF, which ends every
  // multi-byte sequence the detector looks at.
  static int DetectCode(const TSonStrings &rows) {
    if (int utf8 = DetectUtf8Rows(rows)) return utf8;
    std::string head;
    int n = rows.Count();
    int r = 0;
    for (; r + 1 < n && head.size() < (1u << 20); ++r)
      head += rows.Row(r);
    if (r + 1 < n) {
      int code = DetectJCode(head);
      if (head.size() > 1024 && code != jcAscii && code != jcEucOrSjis) return code;
    }
    return DetectJCode(rows.GetText());
  }

  // DetectUtf8 of the whole text, row by row: every row but the last ends in
  // CR LF, so no character spans two rows.
  static int DetectUtf8Rows(const TSonStrings &rows) {
    const int n = rows.Count();
    if (n > 0 && DetectUtf8(rows.Row(0)) == jcUtf8Bom) return jcUtf8Bom;
    bool multiByte = false;
    for (int r = 0; r < n; ++r) {
      const TUtf8Check check = CheckUtf8(rows.Row(r));
      if (!check.wellFormed) return jcAscii;
      multiByte |= check.multiByte;
    }
    return multiByte ? jcUtf8 : jcAscii;
  }

  // The line store's rows: each ends in CR LF, the last one in NUL NUL.
  void SearchRows(const TSonStrings &rows) {
    int n = rows.Count();
    for (int i = 0; i + 1 < n; ++i)
      Line(rows.Row(i));
    if (n > 0) LastLine(rows.Row(n - 1));
  }

  // A converted text, whose lines end in CR LF like the rows it came from.
  void SearchText(const std::string &text) {
    std::size_t from = 0;
    for (;;) {
      std::size_t lf = text.find("\r\n", from);
      if (lf == std::string::npos) break;
      Line(std::string_view(text).substr(from, lf + 2 - from));
      from = lf + 2;
    }
    if (from < text.size()) {
      std::string last(text, from);
      last += '\r';
      last += '\n';
      Line(last);
    }
  }

  void LastLine(const std::string &row) {
    std::size_t size = row.size();
    if (size >= 2 && row[size - 2] == '\0' && row[size - 1] == '\0') size -= 2;
    if (size == 0) return; // the text ended with a line break: no line after it
    std::string line(row, 0, size);
    line += "\r\n";
    Line(line);
  }

  void Line(std::string_view line) {
    ++FLineNo;
    std::string matched;
    if (FUtf8) {
      if (FLineNo == 1 && DetectUtf8(line) == jcUtf8Bom) line.remove_prefix(3);
      matched = Utf8ToCp932(line).text;
    }
    if (!FMatcher.Matches(FUtf8 ? std::string_view(matched) : line)) return;
    ++FCount;
    if (FOptions.count) return;
    std::string head;
    if (FOptions.files.size() > 1) head = FName + ":";
    if (FOptions.number) head += std::to_string(FLineNo) + ":";
    FOut.Put(head);
    std::string_view body = line.substr(0, line.size() - 2);
    FOut.Put(FUtf8 ? std::string(body) : plat::SjisToUtf8(body).text);
    FOut.Put("\n");
  }

  const Options &FOptions;
  LineMatcher &FMatcher;
  Output &FOut;
  const std::string &FName;
  bool FUtf8 = false; // lines are UTF-8, printed as they are
  long long FLineNo = 0;
  long long FCount = 0;
};

} // namespace

int RunGrep(const std::vector<std::string> &args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kGrepHelp, stdout);
    return 0;
  }
  const std::optional<Options> o = Parse(args);
  if (!o) return 2;
  plat::Converted pattern = plat::Utf8ToSjis(o->pattern);
  if (pattern.lossy) {
    std::fprintf(stderr, "torvel-text: grep: the pattern holds a character that Shift-JIS cannot "
                         "represent (or is not valid UTF-8)\n");
    return 2;
  }
  std::optional<LineMatcher> matcher;
  try {
    matcher.emplace(*o, pattern.text);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "torvel-text: grep: %s\n", e.what());
    return 2;
  }
  Output out;
  bool selected = false;
  bool failed = false;
  for (const std::string &name : o->files) {
    try {
      FileSearch search(*o, *matcher, out, name);
      long long count = search.Run(&name == &o->files.back());
      selected |= count > 0;
      if (o->count) {
        std::string line = o->files.size() > 1 ? name + ":" : std::string();
        out.Put(line + std::to_string(count) + "\n");
      }
    } catch (const std::exception &e) {
      out.Flush();
      std::fprintf(stderr, "torvel-text: grep: %s\n", e.what());
      failed = true;
    }
  }
  if (out.Failed()) {
    std::fprintf(stderr, "torvel-text: grep: cannot write the output\n");
    return 2;
  }
  if (failed) return 2;
  return selected ? 0 : 1;
}
