// torvel-text convert's conversion in pieces against the conversion of the
// whole file, as convert made it before it streamed: the same bytes, the same
// count and place of lost characters, for every code, target and line break,
// however the file is cut.
#include "tools/ConvertStream.h"

#include "jtext/EucThreeByte.h"
#include "jtext/EucToSjisPieces.h"
#include "jtext/Utf8Exact.h"
#include "jtext/Utf8Text.h"
#include "jtext/jconvert.h"
#include "tests/support/PieceTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using piecetexts::AllTexts;
using piecetexts::InPieces;
using piecetexts::Shown;

bool IsUtf8(int code) {
  return code == jcUtf8 || code == jcUtf8Bom;
}

struct Whole {
  std::string bytes;
  long lost = 0;
  TTextPlace firstLost;
};

// The whole file converted at once, the way convert always did it (and as
// the editor reads EUC-JP's three-byte characters).
Whole WholeConversion(std::string_view bytes, int source, int target, int eol) {
  Whole w;
  const bool bom = target == jcUtf8Bom;
  std::string text;
  if (IsUtf8(source) && IsUtf8(target)) {
    if (DetectUtf8(bytes) == jcUtf8Bom) bytes.remove_prefix(3);
    text = (bom ? std::string("\xEF\xBB\xBF") : std::string()) + std::string(bytes);
  } else if (IsUtf8(source)) {
    const TUtf8Decoded doc = Utf8ToCp932(bytes);
    w.lost = doc.lost;
    w.firstLost = doc.firstLost;
    text = RecodeTextFrom(doc.text, jcSjis, target);
  } else if (source == jcEuc && (target == jcSjis || IsUtf8(target))) {
    // EUC-JP's three-byte characters that CP932 lacks: kept in UTF-8 through
    // a table, 〓 in Shift-JIS.
    TUdcTable table;
    const TEucThreeByte three = SurveyEucThreeByte(bytes, IsUtf8(target) ? &table : nullptr, 1);
    const std::string doc = EucToSjisInPieces(bytes, 1, &three.codes);
    text = IsUtf8(target) ? DocumentToUtf8(doc, {}, table, bom).bytes : doc;
  } else if (!IsUtf8(target)) {
    text = RecodeTextFrom(bytes, source, target);
  } else if (source == jcBinary || source == jcEucOrSjis || (source == jcAscii && !bom)) {
    text = std::string(bytes);
  } else {
    text = DocumentToUtf8(RecodeTextFrom(bytes, source, jcSjis), {}, bom).bytes;
  }
  w.bytes = ChangeLineEnds(text, eol);
  return w;
}

TEST(ConvertStream, EveryCutGivesTheBytesOfTheWholeFile) {
  const int sources[] = {jcAscii, jcBinary,    jcJisNew, jcJisOld, jcEuc,
                         jcSjis,  jcEucOrSjis, jcUtf8,   jcUtf8Bom};
  const int targets[] = {jcSjis, jcEuc, jcJisNew, jcUtf8, jcUtf8Bom};
  for (const std::string &text : AllTexts())
    for (int source : sources)
      for (int target : targets)
        for (int eol : {leCrLf, leLf, leCr}) {
          const Whole whole = WholeConversion(text, source, target, eol);
          for (std::size_t step : {1, 4, 100}) {
            // On one thread: the streams' share-out over threads has tests of
            // its own (and the large file below).
            TConvertStream stream(source, target, eol, {1, 1});
            const std::string out =
                InPieces(text, step, [&](std::string_view t, bool last, std::string &o) {
                  return stream.Put(t, last, o);
                });
            ASSERT_EQ(out, whole.bytes) << Shown(text) << " from " << source << " to " << target
                                        << ", eol " << eol << ", step " << step;
            ASSERT_EQ(stream.Lost(), whole.lost) << Shown(text);
            if (whole.lost > 0) {
              ASSERT_EQ(stream.FirstLost(), whole.firstLost) << Shown(text);
            }
          }
        }
}

// A long file in the pieces of the program's reader, its bytes shared out
// over threads as the program does.
TEST(ConvertStream, ALargeFileInLargePiecesGivesTheBytesOfTheWholeFile) {
  std::string euc;
  for (int line = 0; euc.size() < (std::size_t{3} << 20); ++line)
    euc += line % 7 == 0 ? "\xB0\n" : "\xA4\xA2\xA4\xA4 line \x8E\xB6\x8E\xDE\xB4\xC1\n";
  for (int target : {jcSjis, jcUtf8}) {
    const Whole whole = WholeConversion(euc, jcEuc, target, leCrLf);
    TConvertStream stream(jcEuc, target, leCrLf, {0, 64 << 10});
    EXPECT_EQ(InPieces(euc, (1 << 20) + 17,
                       [&](std::string_view t, bool last, std::string &o) {
                         return stream.Put(t, last, o);
                       }),
              whole.bytes)
        << "to " << target;
  }
}

} // namespace
