// Saving piece by piece must write exactly the bytes the whole-text encoding
// gives, for every code, line break and piece size, also on text that is
// not clean Shift-JIS.
#include "model/DocSaveStream.h"

#include "editor/Sonstrings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Bytes that stress the cuts: double-byte characters, a lead byte before a
// line break, lone CR and LF, NUL, half-width kana, the wave dash (a pair in
// UTF-8), bytes no code page has.
const std::vector<std::string> kPieces = {
    "a",    "xyz ", "\x82\xa0", "\x88\x9f", "\x81\x60",
    "\xb1", "\r\n", "\r\n",     "\r\n",     "\r",
    "\n",   "\x82", "\xff",     "\x80",     std::string("\0", 1),
    "\x5c", "\t"};

std::string RandomText(std::mt19937 &rng, int parts) {
  std::string text;
  for (int i = 0; i < parts; ++i)
    text += kPieces[rng() % kPieces.size()];
  return text;
}

struct Saved {
  std::string bytes;
  long unwritable = 0;
};

Saved Streamed(const TSonStrings &rows, const TSaveCode &code, std::size_t piece) {
  Saved s;
  s.unwritable = WriteEncodedRows(
      rows, code, [&](std::string_view b) { s.bytes.append(b); }, piece);
  return s;
}

Saved Whole(const TSonStrings &rows, const TSaveCode &code) {
  Saved s;
  s.bytes = EncodeForSaving(rows.GetText(), code.JCode, code.RCode, code.Unconverted, code.Pairs,
                            &s.unwritable);
  return s;
}

void FillRows(TSonStrings &rows, const std::string &text) {
  rows.SetText(text + std::string(TSonStrings::EndMarker));
}

TEST(DocSaveStream, PiecesGiveTheWholeTextsBytes) {
  std::mt19937 rng(7);
  TUtf8Pairs pairs;
  pairs.Choose(0x8160, U'\u301C');
  for (int round = 0; round < 120; ++round) {
    TSonStrings rows;
    FillRows(rows, RandomText(rng, 1 + static_cast<int>(rng() % 200)));
    for (int jcode : {int(jciSjis), int(jciEuc), int(jciUtf8), int(jciUtf8Bom)})
      for (int rcode : {int(rciCrLf), int(rciLf), int(rciCr)})
        for (bool unconverted : {false, true}) {
          const TSaveCode code{jcode, rcode, unconverted, pairs};
          const Saved whole = Whole(rows, code);
          for (std::size_t piece : {1u, 5u, 64u, 1u << 20}) {
            const Saved streamed = Streamed(rows, code, piece);
            ASSERT_EQ(streamed.bytes, whole.bytes) << "round " << round << " jcode " << jcode
                                                   << " rcode " << rcode << " piece " << piece;
            ASSERT_EQ(streamed.unwritable, whole.unwritable);
            ASSERT_EQ(CountUnwritable(rows, code, piece),
                      IsUtf8JCode(jcode) ? whole.unwritable : 0);
          }
        }
  }
}

TEST(DocSaveStream, PiecesEndAfterALineBreak) {
  TSonStrings rows;
  FillRows(rows, "one\r\ntwo\r\nthree\r\nfour");
  std::vector<std::string> pieces;
  ForEachTextPiece(rows, 4, [&](std::string_view p) { pieces.emplace_back(p); });
  EXPECT_EQ(pieces, (std::vector<std::string>{"one\r\n", "two\r\n", "three\r\n", "four"}));
}

TEST(DocSaveStream, EmptyDocumentWritesNothingOrTheMark) {
  TSonStrings rows;
  FillRows(rows, "");
  EXPECT_EQ(Streamed(rows, {jciSjis, rciLf, false, {}}, 16).bytes, "");
  EXPECT_EQ(Streamed(rows, {jciUtf8Bom, rciCrLf, false, {}}, 16).bytes,
            Whole(rows, {jciUtf8Bom, rciCrLf, false, {}}).bytes);
}

} // namespace
