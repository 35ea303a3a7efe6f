#include "tools/FileLines.h"

#include "jtext/BigBytes.h"
#include "jtext/CrLfText.h"
#include "jtext/Utf8Text.h"
#include "jtext/jconvert.h"
#include "tools/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

bool IsRowStop(char c) {
  return c == '\r' || c == '\0';
}

// The file's bytes: mapped, or read whole when it cannot be mapped.
class FileBytes {
public:
  explicit FileBytes(const std::string &name) : FFile(name) {
    FBytes = FFile.Reader().Map();
    if (!FBytes.empty()) return;
    FOwned = FFile.ReadAll();
    FBytes = FOwned;
  }

  std::string_view Bytes() const { return FBytes; }

  // Gives back the pages that lie wholly in [from, to): searched text need
  // not stay resident (the mapping reads it again should it be touched).
  void Release(std::size_t from, std::size_t to) { FFile.Reader().DropMapped(from, to); }

private:
  InputFile FFile;
  std::string FOwned;
  std::string_view FBytes;
};

// The line store's readers, chosen by the file's first line break.
enum class Reader { Empty, CrLf, Lf, Cr };

Reader ChooseReader(std::string_view text) {
  if (text.empty()) return Reader::Empty;
  switch (FirstLineBreak(text)) {
  case leCrLf:
    return Reader::CrLf;
  case leLf:
    return Reader::Lf;
  default:
    return Reader::Cr; // a CR, or no line break at all
  }
}

// Where the text may be cut.
enum class Cut {
  Line, // the lines on both sides are whole, and the store's text has CR LF just before
  Euc,  // as Line, and EucToSjis of the store's text keeps that CR and starts afresh after it
  None, // nowhere: the text is one piece
};

// A stretch [from, to) of the file whose lines do not depend on the bytes
// around it; `last` when it runs to the file's end.
struct Piece {
  std::size_t from, to;
  bool last;
};

// How the end of the last piece of a CR LF file splits: the reader appends
// a NUL, and a CR or NUL that is the file's last byte takes it as its pair.
enum class CrLfEnding {
  Whole,    // every row is complete; the appended NUL becomes the end-of-text row
  Unbroken, // a rest without CR or NUL: the last row, the marker appended
  Nul,      // the last byte is a NUL: with the appended one, the end-of-text marker
  Cr,       // the last byte is a CR: a row ending CR NUL, then the end-of-text row
};

// The rows of the CR LF reader over [p, end): each runs through the first CR
// or NUL and the byte after it. Calls row(view) for every complete row and
// sets `rest` to the start of what is left at `end`.
template <typename Row>
CrLfEnding WalkCrLfRows(const char *p, const char *end, const char *&rest, Row &&row) {
  TNextByte nextCr(end, '\r');
  TNextByte nextNul(end, '\0');
  while (p < end) {
    const char *stop = std::min(nextCr.From(p), nextNul.From(p));
    rest = p;
    if (stop == end) return CrLfEnding::Unbroken;
    if (stop + 1 == end) return *stop == '\0' ? CrLfEnding::Nul : CrLfEnding::Cr;
    row(std::string_view(p, static_cast<std::size_t>(stop + 2 - p)));
    p = stop + 2;
  }
  rest = end;
  return CrLfEnding::Whole;
}

class FileLines {
public:
  FileLines(std::string_view text, Reader reader) : FText(text), FReader(reader) {}

  Reader GetReader() const { return FReader; }
  void SetCode(int code) { FCode = code; }
  bool Converts() const { return FCode == jcJisNew || FCode == jcJisOld || FCode == jcEuc; }
  Cut Cuts() const { return !Converts() ? Cut::Line : FCode == jcEuc ? Cut::Euc : Cut::None; }

  // The first cut of the kind at or after `q`; the text's size when none.
  std::size_t NextCut(std::size_t q, Cut kind) const {
    const std::size_t n = FText.size();
    if (kind == Cut::None) return n;
    const char brk = FReader == Reader::Cr ? '\r' : '\n';
    for (std::size_t at = q; at < n; ++at) {
      at = FText.find(brk, at);
      if (at == std::string_view::npos || at + 1 >= n) break;
      if (FReader == Reader::CrLf) {
        // X CR LF with X neither CR nor NUL: that CR ends a row, whatever
        // the text before splits into, for it cannot be the partner of X.
        if (at < 1 || FText[at - 1] != '\r' || (at >= 2 && IsRowStop(FText[at - 2]))) continue;
        if (kind == Cut::Euc && !EucStepAt(at - 1)) continue;
      } else if (kind == Cut::Euc && !EucStepAt(at)) {
        continue;
      }
      return at + 1;
    }
    return n;
  }

  // The piece's share of the text the line store's GetText gives.
  std::string LoaderText(const Piece &piece) const {
    const char *p = FText.data() + piece.from;
    const char *end = FText.data() + piece.to;
    if (FReader == Reader::CrLf) {
      std::string text(p, end);
      if (piece.last) PairUpFinalRun(text);
      return text;
    }
    std::string text;
    text.reserve(piece.to - piece.from + (piece.to - piece.from) / 16 + 2);
    AppendBrokenLines(text, p, end, FReader == Reader::Lf ? '\n' : '\r');
    return text;
  }

  // Calls line(view) for every line of the piece in order.
  template <typename Line> void EachLine(const Piece &piece, Line &&line) const {
    if (FReader == Reader::Empty) return;
    if (Converts()) {
      ConvertedLines(RecodeTextFrom(LoaderText(piece), FCode, jcSjis), piece.last, line);
    } else if (FReader == Reader::CrLf) {
      CrLfRows(piece, line);
    } else {
      std::string row;
      WalkBrokenRows(piece, [&](std::string_view content, bool broken) {
        if (!broken && content.empty()) return;
        row.assign(content);
        row.append("\r\n", 2);
        line(std::string_view(row));
      });
    }
  }

private:
  // Whether a step of EucToSjis over the store's text begins at the CR that
  // stands at `at` (CR LF files) or that the line break at `at` becomes. The
  // conversion takes every byte up to 0x80 and 0xFF alone, 0x8F with the two
  // bytes after it when both are 0xA1-0xFE, and every other byte with the
  // byte after it, so a step begins just after the last byte up to 0x80
  // before `at`; from there the bytes go in steps up to `at`. The LF and CR
  // readers drop NUL bytes: they are passed over.
  bool EucStepAt(std::size_t at) const {
    const bool dropsNul = FReader != Reader::CrLf;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(FText[i]); };
    auto dropped = [&](std::size_t i) { return dropsNul && byte(i) == 0; };
    std::size_t run = at;
    while (run > 0 && (byte(run - 1) > 0x80 || dropped(run - 1)))
      --run;
    // The index of the next byte the conversion sees after `i`.
    auto next = [&](std::size_t i) {
      for (++i; i < at && dropped(i);)
        ++i;
      return i;
    };
    auto cell = [&](std::size_t i) { return i < at && byte(i) >= 0xA1 && byte(i) != 0xFF; };
    std::size_t i = run;
    while (i < at && dropped(i))
      ++i;
    while (i < at) {
      const std::size_t second = next(i);
      if (byte(i) == 0xFF)
        i = second;
      else if (byte(i) == 0x8F && cell(second) && cell(next(second)))
        i = next(next(second));
      else
        i = next(second);
    }
    return i == at;
  }

  template <typename Line> void CrLfRows(const Piece &piece, Line &line) const {
    const char *p = FText.data() + piece.from;
    const char *end = FText.data() + piece.to;
    const char *rest = nullptr;
    const CrLfEnding ending = WalkCrLfRows(p, end, rest, line);
    std::string last(rest, end);
    switch (ending) {
    case CrLfEnding::Whole:
      return;
    case CrLfEnding::Unbroken:
      last.append("\r\n", 2);
      break;
    case CrLfEnding::Nul: // the row is the end-of-text row: its text is the last line
      if (last.size() == 1) return;
      last.back() = '\r';
      last.push_back('\n');
      break;
    case CrLfEnding::Cr: // an ordinary row ending CR NUL; the end-of-text row follows
      last.push_back('\0');
      break;
    }
    line(std::string_view(last));
  }

  // The rows of the LF and CR readers: content(bytes, true) for each line
  // break, content(bytes, false) for the rest after the last one; NUL bytes
  // are dropped from the contents.
  template <typename Content> void WalkBrokenRows(const Piece &piece, Content &&content) const {
    const char brk = FReader == Reader::Lf ? '\n' : '\r';
    const char *p = FText.data() + piece.from;
    const char *end = FText.data() + piece.to;
    const bool hasNul = std::memchr(p, '\0', static_cast<std::size_t>(end - p)) != nullptr;
    std::string clean;
    while (p < end) {
      const void *hit = std::memchr(p, brk, static_cast<std::size_t>(end - p));
      const char *stop = hit ? static_cast<const char *>(hit) : end;
      std::string_view bytes(p, static_cast<std::size_t>(stop - p));
      if (hasNul) {
        clean.clear();
        for (char c : bytes)
          if (c != '\0') clean.push_back(c);
        bytes = clean;
      }
      content(bytes, hit != nullptr);
      p = stop + 1;
    }
  }

  // A converted text, whose lines end in CR LF like the rows it came from;
  // the rest after the last CR LF is the last line of the text.
  template <typename Line>
  static void ConvertedLines(const std::string &text, bool last, Line &line) {
    std::size_t from = 0;
    for (;;) {
      const std::size_t crlf = text.find("\r\n", from);
      if (crlf == std::string::npos) break;
      line(std::string_view(text).substr(from, crlf + 2 - from));
      from = crlf + 2;
    }
    if (from == text.size()) return;
    if (!last) throw std::logic_error("FileLines: a piece was cut inside a line");
    line(std::string_view(text.substr(from) + "\r\n"));
  }

  std::string_view FText;
  Reader FReader;
  int FCode = jcAscii;
};

// DetectJCode of the store's whole text, judged in chunks that each end just
// after a CR LF: the detector starts a step there, whatever came before. Its
// first look at the leading 512 bytes for binary bytes must see only the
// text's own start, so every later chunk is put behind 512 plain letters.
int DetectCode(const FileLines &lines, std::size_t size, std::size_t chunkBytes) {
  const std::string lead(512, 'a');
  bool undecided = false;
  Piece chunk{0, 0, size == 0};
  std::size_t want = std::max<std::size_t>(chunkBytes, 1024); // more than the leading 512
  while (!chunk.last) {
    chunk.from = chunk.to;
    chunk.to = lines.NextCut(std::min(size, chunk.from + want), Cut::Line);
    chunk.last = chunk.to == size;
    const std::string text = lines.LoaderText(chunk);
    const int code = DetectJCode(chunk.from == 0 ? text : lead + text);
    if (code != jcAscii && code != jcEucOrSjis) return code;
    undecided |= code == jcEucOrSjis;
    want = std::max<std::size_t>(chunkBytes, 1);
  }
  return undecided ? jcEucOrSjis : jcAscii;
}

// DetectUtf8 of the store's rows one by one, as a UTF-8 text is judged: a
// byte-order mark at the start of the first, else every row well-formed and
// one of them holding a multi-byte character. Pieces are checked on several
// threads, a share of them at a time, up to the first that is not UTF-8.
int DetectUtf8Lines(const FileLines &lines, std::size_t size, std::size_t pieceBytes,
                    unsigned threads) {
  bool multiByte = false;
  std::size_t from = 0;
  bool done = false;
  while (!done) {
    std::vector<Piece> pieces;
    while (!done && pieces.size() < threads) {
      const std::size_t to = lines.NextCut(std::min(size, from + pieceBytes), Cut::Line);
      done = to == size;
      pieces.push_back({from, to, done});
      from = to;
    }
    std::vector<TUtf8Check> checks(pieces.size());
    bool bom = false;
    RunEach(pieces.size(), [&](std::size_t k) {
      TUtf8Check &check = checks[k];
      bool firstLine = pieces[k].from == 0;
      try {
        lines.EachLine(pieces[k], [&](std::string_view line) {
          if (firstLine) bom = DetectUtf8(line) == jcUtf8Bom;
          firstLine = false;
          if (!check.wellFormed) return;
          const TUtf8Check c = CheckUtf8(line);
          check.wellFormed = c.wellFormed;
          check.multiByte |= c.multiByte;
        });
      } catch (...) {
        check.wellFormed = false; // judged not UTF-8
      }
    });
    if (bom) return jcUtf8Bom;
    for (const TUtf8Check &check : checks) {
      if (!check.wellFormed) return jcAscii;
      multiByte |= check.multiByte;
    }
  }
  return multiByte ? jcUtf8 : jcAscii;
}

// What one thread found in its piece.
struct PieceResult {
  long long lines = 0;
  long long selected = 0;
  std::vector<std::pair<long long, std::string>> kept; // number within the piece, bytes
  std::exception_ptr error;
};

} // namespace

long long SearchFileLines(const std::string &fileName, const MakeLineFilter &makeFilter,
                          const SelectedLine &selected, const FileLinesLayout &layout) {
  FileBytes file(fileName);
  const std::string_view text = file.Bytes();
  FileLines lines(text, ChooseReader(text));
  if (lines.GetReader() == Reader::Empty) return 0;
  unsigned threads = layout.threads ? layout.threads : ThreadsFor(text.size());
  int code =
      DetectUtf8Lines(lines, text.size(), std::max<std::size_t>(layout.pieceBytes, 1), threads);
  if (code == jcAscii) code = DetectCode(lines, text.size(), layout.detectBytes);
  lines.SetCode(code);
  const bool bom = code == jcUtf8Bom;
  const Cut cut = lines.Cuts();
  if (cut == Cut::None) threads = 1;
  std::vector<std::unique_ptr<LineFilter>> filters;
  for (unsigned k = 0; k < threads; ++k)
    filters.push_back(makeFilter(code));
  if (lines.Converts()) RecodeTextFrom("\xA4\xA2", jcEuc, jcSjis); // builds its table here
  // A converted piece lives three times at once (read, the store's text, the
  // conversion): smaller pieces keep that within bounds.
  const std::size_t pieceBytes =
      std::max<std::size_t>(cut == Cut::Euc ? layout.pieceBytes / 4 : layout.pieceBytes, 1);

  long long total = 0;
  long long before = 0; // lines in the pieces done
  std::size_t from = 0;
  bool done = false;
  while (!done) {
    std::vector<Piece> pieces;
    while (!done && pieces.size() < threads) {
      const std::size_t to = lines.NextCut(std::min(text.size(), from + pieceBytes), cut);
      done = to == text.size();
      pieces.push_back({from, to, done});
      from = to;
    }
    std::vector<PieceResult> results(pieces.size());
    RunEach(pieces.size(), [&](std::size_t k) {
      PieceResult &r = results[k];
      try {
        lines.EachLine(pieces[k], [&](std::string_view line) {
          ++r.lines;
          if (bom && r.lines == 1 && pieces[k].from == 0) line.remove_prefix(3);
          if (!filters[k]->Selects(line)) return;
          ++r.selected;
          if (selected) r.kept.emplace_back(r.lines, std::string(line));
        });
      } catch (...) {
        r.error = std::current_exception();
      }
    });
    for (PieceResult &r : results) {
      if (r.error) std::rethrow_exception(r.error);
      for (const auto &[number, line] : r.kept)
        selected(before + number, line);
      before += r.lines;
      total += r.selected;
    }
    file.Release(pieces.front().from, from);
  }
  return total;
}
