#include "tools/FileLines.h"

#include "jtext/BigBytes.h"
#include "jtext/CrLfText.h"
#include "jtext/RecodeStream.h"
#include "jtext/Utf8Text.h"
#include "jtext/jconvert.h"
#include "tools/InputFile.h"
#include "tools/StoreText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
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
  void Release(std::size_t from, std::size_t to) const { FFile.Reader().DropMapped(from, to); }

private:
  mutable InputFile FFile;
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
  FileLines(const FileBytes &file, Reader reader, std::size_t chunkBytes)
      : FFile(file), FText(file.Bytes()), FReader(reader),
        FChunk(std::max<std::size_t>(chunkBytes, 1)) {}

  Reader GetReader() const { return FReader; }
  std::string_view Text() const { return FText; }
  void Release(std::size_t from, std::size_t to) const { FFile.Release(from, to); }
  // The file's first line break as DetectLineEnd names it (no break at all
  // reads as a CR file).
  int FirstBreak() const {
    return FReader == Reader::CrLf ? leCrLf : FReader == Reader::Lf ? leLf : leCr;
  }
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

  // Calls line(view) for every line of the piece in order.
  template <typename Line> void EachLine(const Piece &piece, Line &&line) const {
    if (FReader == Reader::Empty) return;
    if (Converts())
      ConvertedLines(piece, line);
    else if (FReader == Reader::CrLf)
      CrLfRows(piece, line);
    else
      BrokenRows(piece, line);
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
    std::string last;
    Append(last, static_cast<std::size_t>(rest - FText.data()), piece.to, false);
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

  // Appends the bytes [from, to) of the text to `row` (without their NUL
  // bytes when `dropNul`), a chunk at a time; the pages of a long line go
  // back to the system chunk by chunk, so that it is held once, in `row`.
  void Append(std::string &row, std::size_t from, std::size_t to, bool dropNul) const {
    const bool longLine = to - from > FChunk;
    if (longLine) row.reserve(row.size() + (to - from) + 2);
    for (std::size_t at = from; at < to;) {
      const std::size_t end = std::min(to, at + FChunk);
      const std::string_view part = FText.substr(at, end - at);
      if (!dropNul) {
        row.append(part);
      } else {
        for (std::size_t p = 0; p < part.size();) {
          const std::size_t nul = std::min(part.find('\0', p), part.size());
          row.append(part.substr(p, nul - p));
          p = nul + 1;
        }
      }
      if (longLine) FFile.Release(at, end);
      at = end;
    }
  }

  // The rows of the LF and CR readers: the bytes up to each line break, NUL
  // bytes dropped, with CR LF; the rest after the last break, unless empty.
  template <typename Line> void BrokenRows(const Piece &piece, Line &line) const {
    const char brk = FReader == Reader::Lf ? '\n' : '\r';
    const std::string_view bytes = FText.substr(piece.from, piece.to - piece.from);
    const bool hasNul = bytes.find('\0') != std::string_view::npos;
    std::string row;
    for (std::size_t p = 0; p < bytes.size();) {
      std::size_t stop = bytes.find(brk, p);
      const bool broken = stop != std::string_view::npos;
      if (!broken) stop = bytes.size();
      row.clear();
      Append(row, piece.from + p, piece.from + stop, hasNul);
      if (broken || !row.empty()) {
        row.append("\r\n", 2);
        line(std::string_view(row));
      }
      p = stop + 1;
    }
  }

  // The lines of a converted piece: the store's text of the piece, converted
  // to Shift-JIS chunk by chunk as it is made, cut at each CR LF; the rest
  // after the last one is the last line of the text. Only the line being
  // made is held.
  template <typename Line> void ConvertedLines(const Piece &piece, Line &line) const {
    TRecodeStream recode(FCode, jcSjis, {1, FChunk});
    TStoreTextStream store(FirstBreak());
    // A CR LF file's text is its bytes but for its very end.
    const bool asTheyAre = FReader == Reader::CrLf && !piece.last;
    std::string storeText, text;
    std::size_t stored = piece.from; // the bytes made into the store's text
    std::size_t searched = 0;        // in `text`, where no CR LF starts before
    for (std::size_t at = piece.from; at < piece.to;) {
      const std::size_t end = std::min(piece.to, at + FChunk);
      const bool lastChunk = end == piece.to;
      if (asTheyAre) {
        storeText.append(FText.substr(stored, end - stored));
        stored = end;
      } else {
        stored += store.Put(FText.substr(stored, end - stored), lastChunk && piece.last, storeText);
      }
      // A long line in the making gets room for the rest of the piece at once,
      // rather than growing by copies of itself.
      if (text.size() > FChunk && text.capacity() < text.size() + (piece.to - at) + 2)
        text.reserve(text.size() + (piece.to - at) + 2);
      storeText.erase(0, recode.Put(storeText, lastChunk, text));
      std::size_t handed = 0;
      for (std::size_t crlf; (crlf = text.find("\r\n", searched)) != std::string::npos;) {
        line(std::string_view(text).substr(handed, crlf + 2 - handed));
        handed = searched = crlf + 2;
      }
      text.erase(0, handed);
      searched = text.empty() ? 0 : text.size() - 1; // a CR at the end may meet its LF
      FFile.Release(at, end);
      at = end;
    }
    if (text.empty()) return;
    if (!piece.last) throw std::logic_error("FileLines: a piece was cut inside a line");
    text.append("\r\n", 2);
    line(std::string_view(text));
  }

  const FileBytes &FFile;
  std::string_view FText;
  Reader FReader;
  std::size_t FChunk;
  int FCode = jcAscii;
};

// DetectJCode of the store's whole text, made and judged chunk by chunk up
// to where the code is decided.
int DetectCode(const FileLines &lines, std::size_t chunkBytes) {
  const std::string_view bytes = lines.Text();
  TStoreTextStream store(lines.FirstBreak());
  TJCodeScan scan;
  std::string text;
  std::size_t stored = 0;
  for (std::size_t at = 0;;) {
    const std::size_t end = std::min(bytes.size(), at + std::max<std::size_t>(chunkBytes, 1));
    const bool last = end == bytes.size();
    stored += store.Put(bytes.substr(stored, end - stored), last, text);
    text.erase(0, scan.Feed(text, last));
    lines.Release(at, end);
    if (last || scan.Decided()) return scan.Result();
    at = end;
  }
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

// The pieces searched together: up to `threads` of them; a piece with a long
// line (more than twice the usual size) alone.
class PieceRounds {
public:
  PieceRounds(const FileLines &lines, Cut cut, std::size_t pieceBytes, unsigned threads)
      : FLines(lines), FCut(cut), FPieceBytes(pieceBytes), FThreads(threads) {}
  bool Done() const { return FDone; }
  std::vector<Piece> Next() {
    std::vector<Piece> round;
    while (!FDone && round.size() < FThreads) {
      if (!FNext) {
        const std::size_t size = FLines.Text().size();
        const std::size_t to = FLines.NextCut(std::min(size, FFrom + FPieceBytes), FCut);
        FNext = Piece{FFrom, to, to == size};
      }
      const bool alone = FNext->to - FNext->from > 2 * FPieceBytes;
      if (alone && !round.empty()) break;
      round.push_back(*FNext);
      FFrom = FNext->to;
      FDone = FNext->last;
      FNext.reset();
      if (alone) break;
    }
    return round;
  }

private:
  const FileLines &FLines;
  Cut FCut;
  std::size_t FPieceBytes;
  unsigned FThreads;
  std::size_t FFrom = 0;
  std::optional<Piece> FNext;
  bool FDone = false;
};

} // namespace

long long SearchFileLines(const std::string &fileName, const MakeLineFilter &makeFilter,
                          const SelectedLine &selected, const FileLinesLayout &layout) {
  const FileBytes file(fileName);
  const std::string_view text = file.Bytes();
  FileLines lines(file, ChooseReader(text), layout.chunkBytes);
  if (lines.GetReader() == Reader::Empty) return 0;
  unsigned threads = layout.threads ? layout.threads : ThreadsFor(text.size());
  int code =
      DetectUtf8Lines(lines, text.size(), std::max<std::size_t>(layout.pieceBytes, 1), threads);
  if (code == jcAscii) code = DetectCode(lines, layout.detectBytes);
  lines.SetCode(code);
  const bool bom = code == jcUtf8Bom;
  const Cut cut = lines.Cuts();
  if (cut == Cut::None) threads = 1;
  std::vector<std::unique_ptr<LineFilter>> filters;
  for (unsigned k = 0; k < threads; ++k)
    filters.push_back(makeFilter(code));
  if (lines.Converts()) RecodeTextFrom("\xA4\xA2", jcEuc, jcSjis); // builds its table here

  long long total = 0;
  long long before = 0; // lines in the pieces done
  PieceRounds rounds(lines, cut, std::max<std::size_t>(layout.pieceBytes, 1), threads);
  while (!rounds.Done()) {
    const std::vector<Piece> pieces = rounds.Next();
    // A piece searched alone runs on this thread: its selected lines go out
    // at once, none is kept.
    const bool direct = pieces.size() == 1;
    std::vector<PieceResult> results(pieces.size());
    RunEach(pieces.size(), [&](std::size_t k) {
      PieceResult &r = results[k];
      try {
        lines.EachLine(pieces[k], [&](std::string_view line) {
          ++r.lines;
          if (bom && r.lines == 1 && pieces[k].from == 0) line.remove_prefix(3);
          if (!filters[k]->Selects(line)) return;
          ++r.selected;
          if (selected && direct)
            selected(before + r.lines, line);
          else if (selected)
            r.kept.emplace_back(r.lines, std::string(line));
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
    file.Release(pieces.front().from, pieces.back().to);
  }
  return total;
}
