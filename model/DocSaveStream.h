// Saving a document without a whole copy of its text: the rows are taken in
// pieces of about a megabyte, each ending after a line break (CR LF) or at
// the end of the text (a longer line is cut after a character that no
// conversion joins with what follows), and each piece is converted and
// handed on at once.
// The bytes handed on are exactly those EncodeForSaving gives for the whole
// text; only a document shown unconverted (its code is detected again from
// the whole text) is encoded in one piece.
#pragma once

#include "model/DocCodec.h"

#include <cstdint>
#include <functional>
#include <string_view>

class TSonStrings;

struct TSaveCode {
  int JCode = jciSjis;
  int RCode = rciCrLf;
  bool Unconverted = false;
  TUtf8Pairs Pairs;
  const TUdcTable *Table = nullptr; // the document's codes of characters beyond Shift-JIS
};

using TBytesSink = std::function<void(std::string_view bytes)>;

// Calls `piece` with the text the rows hold (TSonStrings::GetText's bytes),
// in order: pieces of at least `pieceBytes` except the last, cut after a
// CR LF; a line of more than twice `pieceBytes` is cut inside as well,
// after a byte below 0x40 other than CR (which always ends a character of
// Shift-JIS), or where a character ends. An empty text is one empty piece.
void ForEachTextPiece(const TSonStrings &rows, std::size_t pieceBytes, const TBytesSink &piece);

// Writes the encoded document to `write`, piece by piece; returns the bytes
// that are no character and were written as U+FFFD in UTF-8, or the
// characters JIS has no room for, written as 〓.
long WriteEncodedRows(const TSonStrings &rows, const TSaveCode &code, const TBytesSink &write,
                      std::size_t pieceBytes = 1u << 20);

// The count WriteEncodedRows would return, without keeping the bytes: asked
// before a UTF-8 or JIS file is written, so that the user can still keep the
// file.
long CountUnwritable(const TSonStrings &rows, const TSaveCode &code,
                     std::size_t pieceBytes = 1u << 20);

// The characters of the table that Shift-JIS or EUC-JP (code.JCode) cannot
// write, asked about before such a file is written: how many, and the text
// offset and code of the first.
struct TUnwritableCharacters {
  long count = 0;
  std::int64_t first = -1;
  int firstCode = 0;
};
TUnwritableCharacters UnwritableCharacters(const TSonStrings &rows, const TSaveCode &code,
                                           std::size_t pieceBytes = 1u << 20);
