#include "model/DocSaveStream.h"

#include "editor/Sonstrings.h"
#include "jtext/Utf8Exact.h"
#include "jtext/jconvert.h"
#include "plat/CodePage.h"

#include <algorithm>

#include <string>

namespace {

// Where a stretch of a long line may be cut: after its last byte below 0x40
// that is no CR (no converter joins it with what follows, and a CR LF stays
// whole); else after the last character whole in it, walked from its start
// as far as the text is clean Shift-JIS (past a byte that is no character
// the converters may pair bytes differently).
std::size_t LineCut(std::string_view text) {
  for (std::size_t i = text.size(); i > 0; --i) {
    const auto b = static_cast<unsigned char>(text[i - 1]);
    if (b < 0x40 && b != '\r') return i;
  }
  const auto trail = [](unsigned char t) { return t >= 0x40 && t <= 0xFC && t != 0x7F; };
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (plat::IsSjisLeadByte(b)) {
      if (i + 1 >= text.size() || !trail(static_cast<unsigned char>(text[i + 1]))) break;
      i += 2;
    } else if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
      ++i;
    } else {
      break;
    }
    if (b != '\r') end = i;
  }
  return end;
}

} // namespace

void ForEachTextPiece(const TSonStrings &rows, std::size_t pieceBytes, const TBytesSink &piece) {
  pieceBytes = std::max<std::size_t>(pieceBytes, 1);
  std::string buffer;
  bool handed = false; // an empty text is one empty piece (a BOM still goes out)
  auto hand = [&](std::size_t size) {
    piece(std::string_view(buffer).substr(0, size));
    buffer.erase(0, size);
    handed = true;
  };
  const int count = rows.Count();
  for (int i = 0; i < count; ++i) {
    std::string_view row = rows.Row(i);
    if (i == count - 1) row = row.substr(0, row.size() >= 2 ? row.size() - 2 : 0);
    // A long row goes in a stretch at a time, so that a huge line is never
    // copied whole.
    while (!row.empty()) {
      const std::size_t take = std::min(row.size(), pieceBytes);
      buffer.append(row.substr(0, take));
      row.remove_prefix(take);
      if (buffer.size() < pieceBytes) continue;
      if (buffer.ends_with("\r\n")) {
        hand(buffer.size());
      } else if (buffer.size() >= 2 * pieceBytes) {
        if (const std::size_t cut = LineCut(buffer)) hand(cut);
      }
    }
  }
  if (!buffer.empty() || !handed) hand(buffer.size());
}

namespace {

// EncodeForSaving for the pieces after the first: the line-break kind the
// first piece decided, no byte-order mark.
class TPieceEncoder {
public:
  explicit TPieceEncoder(const TSaveCode &code) : FCode(code) {}

  // No piece ends after a CR, so the first piece with a line break has it
  // whole.
  std::string Encode(std::string_view piece, long &unwritable) {
    std::string text(piece);
    if (FSource < 0 && FCode.RCode != rciCrLf) {
      const int found = DetectLineEnd(text);
      if (found != leNone) FSource = found;
    }
    if (FSource >= 0 && FCode.RCode == rciLf) text = ChangeLineEndsFrom(text, FSource, leLf);
    if (FSource >= 0 && FCode.RCode == rciCr) text = ChangeLineEndsFrom(text, FSource, leCr);
    const int jcode = FCode.JCode == jciUtf8Bom && !FFirst ? jciUtf8 : FCode.JCode;
    FFirst = false;
    long lost = 0;
    std::string bytes =
        EncodeForSaving(std::move(text), jcode, rciCrLf, false, FCode.Pairs, &lost, FCode.Table);
    unwritable += lost;
    return bytes;
  }

private:
  const TSaveCode &FCode;
  int FSource = -1; // the line-break kind of the text, once a piece had one
  bool FFirst = true;
};

long Encode(const TSonStrings &rows, const TSaveCode &code, const TBytesSink *write,
            std::size_t pieceBytes) {
  long unwritable = 0;
  if (code.Unconverted) {
    std::string bytes = EncodeForSaving(rows.GetText(), code.JCode, code.RCode, true, code.Pairs,
                                        &unwritable, code.Table);
    if (write) (*write)(bytes);
    return unwritable;
  }
  TPieceEncoder encoder(code);
  ForEachTextPiece(rows, pieceBytes, [&](std::string_view piece) {
    std::string bytes = encoder.Encode(piece, unwritable);
    if (write) (*write)(bytes);
  });
  return unwritable;
}

} // namespace

long WriteEncodedRows(const TSonStrings &rows, const TSaveCode &code, const TBytesSink &write,
                      std::size_t pieceBytes) {
  return Encode(rows, code, &write, pieceBytes);
}

long CountUnwritable(const TSonStrings &rows, const TSaveCode &code, std::size_t pieceBytes) {
  if (!IsUtf8JCode(code.JCode) && (code.JCode != jciJis || code.Unconverted)) return 0;
  return Encode(rows, code, nullptr, pieceBytes);
}

TUnwritableCharacters UnwritableCharacters(const TSonStrings &rows, const TSaveCode &code,
                                           std::size_t pieceBytes) {
  TUnwritableCharacters out;
  // JIS asks about all it cannot write at once (CountUnwritable).
  if (IsUtf8JCode(code.JCode) || code.JCode == jciJis || code.Unconverted || !code.Table ||
      code.Table->Empty())
    return out;
  const int target = code.JCode == jciEuc ? jcEuc : jcSjis;
  std::int64_t offset = 0;
  ForEachTextPiece(rows, pieceBytes, [&](std::string_view piece) {
    if (const long n = CountUnwritable(piece, *code.Table, target); n > 0) {
      if (out.count == 0) {
        const std::size_t at = FirstUnwritable(piece, *code.Table, target);
        out.first = offset + static_cast<std::int64_t>(at);
        out.firstCode =
            static_cast<unsigned char>(piece[at]) * 256 + static_cast<unsigned char>(piece[at + 1]);
      }
      out.count += n;
    }
    offset += static_cast<std::int64_t>(piece.size());
  });
  return out;
}
