#include "model/DocSaveStream.h"

#include "editor/Sonstrings.h"
#include "jtext/jconvert.h"

#include <string>

void ForEachTextPiece(const TSonStrings &rows, std::size_t pieceBytes, const TBytesSink &piece) {
  std::string buffer;
  bool handed = false; // an empty text is one empty piece (a BOM still goes out)
  const int count = rows.Count();
  for (int i = 0; i < count; ++i) {
    std::string_view row = rows.Row(i);
    if (i == count - 1) row = row.substr(0, row.size() >= 2 ? row.size() - 2 : 0);
    buffer.append(row);
    const bool lineEnded = buffer.size() >= 2 && buffer.ends_with("\r\n");
    if (buffer.size() >= pieceBytes && lineEnded) {
      piece(buffer);
      buffer.clear();
      handed = true;
    }
  }
  if (!buffer.empty() || !handed) piece(buffer);
}

namespace {

// EncodeForSaving for the pieces after the first: the line-break kind the
// first piece decided, no byte-order mark.
class TPieceEncoder {
public:
  explicit TPieceEncoder(const TSaveCode &code) : FCode(code) {}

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
    std::string bytes = EncodeForSaving(std::move(text), jcode, rciCrLf, false, FCode.Pairs, &lost);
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
    std::string bytes =
        EncodeForSaving(rows.GetText(), code.JCode, code.RCode, true, code.Pairs, &unwritable);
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
