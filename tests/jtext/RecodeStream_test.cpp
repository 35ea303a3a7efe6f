// The conversions and scans of a text that comes in pieces against the
// whole-text functions: the same bytes and findings however the text is cut,
// above all where a cut falls inside a multi-byte character, a CR LF or a
// JIS escape sequence, and where the bytes converted at once are shared out
// over threads.
#include "jtext/CodeValidity.h"
#include "jtext/RecodeStream.h"
#include "jtext/Utf8Text.h"
#include "jtext/jconvert.h"
#include "tests/support/PieceTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using piecetexts::AllTexts;
using piecetexts::InPieces;
using piecetexts::Shown;

const std::size_t kSteps[] = {1, 2, 3, 5, 8, 64};
// Every piece of a conversion on a thread of its own, however small.
const TPieceLayout kThreads{3, 1};

TEST(RecodeStream, EveryCutGivesTheBytesOfTheWholeText) {
  const int sources[] = {jcAscii, jcBinary, jcJisNew, jcJisOld, jcEuc, jcSjis, jcEucOrSjis};
  const int targets[] = {jcJisNew, jcEuc, jcSjis};
  for (const std::string &text : AllTexts())
    for (int source : sources)
      for (int target : targets) {
        const std::string whole = RecodeTextFrom(text, source, target);
        for (std::size_t step : kSteps)
          for (TPieceLayout layout : {TPieceLayout{}, kThreads}) {
            TRecodeStream stream(source, target, layout);
            ASSERT_EQ(InPieces(text, step,
                               [&](std::string_view t, bool last, std::string &out) {
                                 return stream.Put(t, last, out);
                               }),
                      whole)
                << Shown(text) << " from " << source << " to " << target << ", step " << step;
          }
      }
}

TEST(RecodeStream, ShiftJisToUtf8InPieces) {
  for (const std::string &text : AllTexts()) {
    const std::string whole = DocumentToUtf8(text, {}, false).bytes;
    for (std::size_t step : kSteps) {
      const TSjisToUtf8Stream stream(kThreads);
      ASSERT_EQ(InPieces(text, step,
                         [&](std::string_view t, bool last, std::string &out) {
                           return stream.Put(t, last, out);
                         }),
                whole)
          << Shown(text) << ", step " << step;
    }
  }
}

TEST(RecodeStream, Utf8ToShiftJisInPiecesCountsAndPlacesTheLostCharacters) {
  std::vector<std::string> texts = AllTexts();
  // The first lost character far into a long line, and on a later line.
  texts.push_back(std::string(300, 'a') + "\xE3\x81\x82\xF0\x9F\x98\x80");
  texts.push_back("ab\ncd\xE3\x81\x82" + std::string(50, 'x') + "\n\xE3\x81\x82z\xC0");
  for (const std::string &text : texts) {
    const TUtf8Decoded whole = Utf8ToCp932(text);
    for (std::size_t step : kSteps)
      for (TPieceLayout layout : {TPieceLayout{}, kThreads}) {
        TUtf8ToSjisStream stream(layout);
        ASSERT_EQ(InPieces(text, step,
                           [&](std::string_view t, bool last, std::string &out) {
                             return stream.Put(t, last, out);
                           }),
                  whole.text)
            << Shown(text) << ", step " << step;
        EXPECT_EQ(stream.Lost(), whole.lost) << Shown(text);
        if (whole.lost > 0) {
          EXPECT_EQ(stream.FirstLost(), whole.firstLost)
              << Shown(text) << ", step " << step << ": line " << stream.FirstLost().line
              << " column " << stream.FirstLost().column;
        }
      }
  }
}

TEST(RecodeStream, LineBreaksOfTheFirstKindChangeInPieces) {
  for (const std::string &text : AllTexts())
    for (int target : {leCrLf, leCr, leLf}) {
      const std::string whole = ChangeLineEnds(text, target);
      for (std::size_t step : kSteps) {
        TLineEndStream stream(target, kThreads);
        ASSERT_EQ(InPieces(text, step,
                           [&](std::string_view t, bool last, std::string &out) {
                             return stream.Put(t, last, out);
                           }),
                  whole)
            << Shown(text) << " to " << target << ", step " << step;
      }
    }
}

TEST(RecodeStream, ALineBreakThatIsTheTargetLetsTheRestPass) {
  TLineEndStream stream(leLf);
  std::string out;
  EXPECT_FALSE(stream.PassesUnchanged());
  EXPECT_EQ(stream.Put("no break yet", false, out), 12u);
  EXPECT_FALSE(stream.PassesUnchanged());
  stream.Put("a\nb\r\n", false, out);
  EXPECT_TRUE(stream.PassesUnchanged());
  EXPECT_EQ(out, "no break yeta\nb\r\n");
}

// The scans give what the whole-text judgement gives.
template <class Scan, class Result>
void ExpectScansAgree(const char *what, Result whole, Scan make) {
  for (const std::string &text : AllTexts()) {
    const auto expected = whole(text);
    for (std::size_t step : kSteps) {
      auto scan = make();
      InPieces(text, step,
               [&](std::string_view t, bool last, std::string &) { return scan.Feed(t, last); });
      EXPECT_EQ(scan.Result(), expected) << what << " of " << Shown(text) << ", step " << step;
    }
  }
}

struct ValidityResult {
  TValidityScan scan;
  std::size_t Feed(std::string_view t, bool last) { return scan.Feed(t, last); }
  std::size_t Result() const { return scan.FirstInvalid(); }
};

TEST(TextScans, EveryCutGivesTheJudgementOfTheWholeText) {
  ExpectScansAgree("DetectJCode", DetectJCode, [] { return TJCodeScan(); });
  ExpectScansAgree("DetectUtf8", DetectUtf8, [] { return TUtf8Scan(); });
  ExpectScansAgree("DetectTextCode", DetectTextCode, [] { return TTextCodeScan(); });
  for (int code : {jcEuc, jcSjis, jcJisNew}) {
    ExpectScansAgree(
        "FirstInvalidByte", [code](std::string_view t) { return FirstInvalidByte(t, code); },
        [code] { return ValidityResult{TValidityScan(code)}; });
  }
}

TEST(TextScans, DetectionStopsReadingOnceDecided) {
  TJCodeScan scan;
  const std::string head = std::string(600, 'a') + "\x82\xA0 "; // Shift-JIS
  EXPECT_EQ(scan.Feed(head, false), head.size());
  EXPECT_TRUE(scan.Decided());
  EXPECT_EQ(scan.Result(), jcSjis);

  // An ambiguous run that goes on from one piece into the next: the bytes
  // after the run's start decide, not a fresh look at them.
  const std::string run = std::string(600, 'a') + "\xA4\xE0\xF0\xF0";
  TJCodeScan split;
  split.Feed(run, false);
  EXPECT_FALSE(split.Decided());
  split.Feed("\xF0\x81", true);
  EXPECT_EQ(split.Result(), DetectJCode(run + "\xF0\x81"));
  EXPECT_EQ(split.Result(), jcSjis);
}

} // namespace
