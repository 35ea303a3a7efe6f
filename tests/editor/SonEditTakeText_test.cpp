// Taking a text another engine prepared: the shown engine ends with exactly
// the rows SetText would have given it at its present width and settings,
// whatever changed while the text was prepared, and with the state SetText
// leaves (caret, undo, scroll, one Reset notification, a repaint).
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Thirty columns of text area, wrapped at 20.
struct TakeEngine : Engine {
  TakeEngine() : Engine(TEngineSetup().Size(10 + 8 * 30, 400).Column(20)) {}
  std::vector<bool> ends() const {
    std::vector<bool> out;
    for (int i = 0; i < ed.RowCount(); ++i)
      out.push_back(ed.LineIndex().EndsLine(i));
    return out;
  }
};

std::string Text() {
  std::string text;
  for (int i = 0; i < 30; ++i)
    text += std::string(static_cast<std::size_t>(i * 3), 'a' + static_cast<char>(i % 26)) +
            "\x88\x9F\x88\x9F\r\n";
  return text + "end";
}

struct TakeCase {
  const char *name;
  std::function<void(ZIvoVodu &)> shownBefore; // the shown engine's settings
  std::function<void(ZIvoVodu &)> shownAfter;  // changed while the text was prepared
};

void PrintTo(const TakeCase &c, std::ostream *os) {
  *os << c.name;
}

class SonEditTakeText : public ::testing::TestWithParam<TakeCase> {};

TEST_P(SonEditTakeText, RowsAreWhatSetTextGivesNow) {
  const std::string text = Text();
  TakeEngine shown;
  GetParam().shownBefore(shown.ed);
  shown.ed.SetText("old text\r\nto be replaced");
  shown.ed.InsertText(0, 1, "typed");

  TakeEngine prepared;
  prepared.ed.PrepareLike(shown.ed);
  prepared.ed.SetTextGiven(std::string(text));
  GetParam().shownAfter(shown.ed);

  std::vector<TTextEdit> edits;
  const plat::TSubscription onTextChanged =
      shown.ed.OnTextChanged.Add([&](ZIvoVodu &, const TTextEdit &e) { edits.push_back(e); });
  const int repaints = shown.host.InvalidatedAll;
  shown.ed.TakeText(prepared.ed);

  TakeEngine reference;
  GetParam().shownBefore(reference.ed);
  GetParam().shownAfter(reference.ed);
  reference.ed.SetText(text);
  EXPECT_EQ(shown.rows(), reference.rows());
  EXPECT_EQ(shown.ends(), reference.ends());
  EXPECT_EQ(shown.ed.GetText(), text);

  ASSERT_EQ(edits.size(), 1u);
  EXPECT_TRUE(edits[0].Reset);
  EXPECT_EQ(edits[0].Removed,
            static_cast<std::int64_t>(std::string("old text\r\ntypedto be replaced").size()));
  EXPECT_EQ(shown.ed.CaretRow(), 0);
  EXPECT_EQ(shown.ed.CaretCol(), 0);
  EXPECT_EQ(shown.ed.TopRow(), 0);
  EXPECT_FALSE(shown.ed.History().CanUndo());
  EXPECT_GT(shown.host.InvalidatedAll, repaints);
  EXPECT_EQ(prepared.ed.GetText(), "old text\r\ntypedto be replaced") << "left the old rows";
}

const auto Nothing = [](ZIvoVodu &) {};

INSTANTIATE_TEST_SUITE_P(
    Cases, SonEditTakeText,
    ::testing::Values(
        TakeCase{"ColumnWrap", Nothing, Nothing},
        TakeCase{"ColumnChanged", Nothing, [](ZIvoVodu &e) { e.SetColumn(13); }},
        TakeCase{"AutoWrapSameWidth", [](ZIvoVodu &e) { e.SetAutoWrap(true); }, Nothing},
        TakeCase{"AutoWrapWindowResized", [](ZIvoVodu &e) { e.SetAutoWrap(true); },
                 [](ZIvoVodu &e) { e.SetClientSize(10 + 8 * 17 + 5, 300); }},
        TakeCase{"WordWrapSwitchedOff", Nothing, [](ZIvoVodu &e) { e.SetWordWrap(false); }},
        TakeCase{"WordWrapSwitchedOn", [](ZIvoVodu &e) { e.SetWordWrap(false); },
                 [](ZIvoVodu &e) { e.SetWordWrap(true); }},
        TakeCase{"TabsAndSingleByteMode",
                 [](ZIvoVodu &e) {
                   e.SetTabCount(4);
                   e.SingleByteMode = true;
                 },
                 Nothing},
        TakeCase{"LineNumbersShown",
                 [](ZIvoVodu &e) {
                   e.SetAutoWrap(true);
                   e.SetShowLineNumber(true);
                   e.ApplySettings();
                 },
                 Nothing}),
    [](const auto &info) { return std::string(info.param.name); });

// Rows prepared for a width the window no longer has are wrapped anew in
// the preparing engine, from a snapshot of the shown one's settings: the
// shown engine then takes them as they are.
TEST(SonEditTakeTextAgain, PreparingAgainWrapsForTheNewWidth) {
  const std::string text = Text();
  TakeEngine shown;
  shown.ed.SetAutoWrap(true);
  TakeEngine prepared;
  prepared.ed.PrepareLike(shown.ed);
  prepared.ed.SetTextGiven(std::string(text));
  shown.ed.SetClientSize(10 + 8 * 11 + 2, 300);
  EXPECT_FALSE(shown.ed.WrapsAsPrepared(prepared.ed));
  TakeEngine snapshot;
  snapshot.ed.PrepareLike(shown.ed);
  prepared.ed.PrepareLike(snapshot.ed);
  EXPECT_TRUE(shown.ed.WrapsAsPrepared(prepared.ed));
  const int wraps = shown.ed.Wrap().WholeWraps();
  shown.ed.TakeText(prepared.ed);
  EXPECT_EQ(shown.ed.Wrap().WholeWraps(), wraps) << "taken as they are";

  TakeEngine reference;
  reference.ed.SetAutoWrap(true);
  reference.ed.SetClientSize(10 + 8 * 11 + 2, 300);
  reference.ed.SetText(text);
  EXPECT_EQ(shown.rows(), reference.rows());
  EXPECT_EQ(shown.ends(), reference.ends());
}

// A window not laid out yet keeps whole lines until its first size, as
// SetText does: the wrap then happens once, at the real width.
TEST(SonEditTakeTextPending, AShownEngineWaitingForItsSizeWrapsAtIt) {
  const std::string text = Text();
  TakeEngine shown;
  shown.ed.SetAutoWrap(true);
  TakeEngine prepared;
  prepared.ed.PrepareLike(shown.ed);
  prepared.ed.SetTextGiven(std::string(text));
  shown.ed.Wrap().SetSizePending(true);
  shown.ed.TakeText(prepared.ed);
  shown.ed.SetClientSize(10 + 8 * 12, 300);

  TakeEngine reference;
  reference.ed.SetAutoWrap(true);
  reference.ed.SetClientSize(10 + 8 * 12, 300);
  reference.ed.SetText(text);
  EXPECT_EQ(shown.rows(), reference.rows());
}

} // namespace

namespace {

// The prepared engine takes the shown one's settings whole, whatever they
// are, not only those the wrap depends on.
TEST(SonEditTakeTextSettings, PreparingTakesTheShownSettingsWhole) {
  for (const bool wrap : {true, false}) {
    TakeEngine shown, prepared;
    shown.ed.SetWordWrap(wrap);
    shown.ed.SetTabCount(3);
    shown.ed.SetLineSpace(40);
    shown.ed.SetShowTAB(true);
    shown.ed.SetSelColor(clNavy);
    shown.ed.Inyostr = "|";
    shown.ed.Font.Size = 11;
    ASSERT_FALSE(prepared.ed.Settings() == shown.ed.Settings());
    prepared.ed.PrepareLike(shown.ed);
    EXPECT_TRUE(prepared.ed.Settings() == shown.ed.Settings()) << "word wrap " << wrap;
  }
}

} // namespace
