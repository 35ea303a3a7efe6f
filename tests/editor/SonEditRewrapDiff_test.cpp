// The re-wrap after an edit against a fresh whole wrap: random edits in long
// logical lines of random Shift-JIS text (tabs, double-byte characters whose
// trail byte is in the lead range, CR LF line ends), wrapped by column and by
// pixel width under the null host's metrics and a proportional one. After
// every edit the rows, the line index and the caret must be those a fresh
// SetText of the same text gives, and the text must be the old one with the
// edit applied.
#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"

#include "VariableMetrics.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The null host, measuring with other metrics when given some.
class MetricsHost : public TNullEditHost {
public:
  explicit MetricsHost(const plat::TextMetrics *metrics) : FOther(metrics) {}
  const plat::TextMetrics &Metrics() const override {
    return FOther ? *FOther : TNullEditHost::Metrics();
  }

private:
  const plat::TextMetrics *FOther;
};

struct Config {
  const char *name;
  int column;
  int tabCount;
  bool autoWrap;
  int clientWidth;
  bool proportional;
  bool singleByte;
};

const Config kConfigs[] = {
    {"column40", 40, 4, false, 800, false, false},
    {"column17tab8", 17, 8, false, 800, false, false},
    {"column23singlebyte", 23, 4, false, 800, false, true},
    {"pixelsnull", 90, 4, true, 250, false, false},
    {"pixelsproportional", 90, 6, true, 300, true, false},
    {"columnunderpixels", 25, 4, true, 400, true, false},
};

// ASCII weighs most (every row after an edit shifts), then double-byte
// characters of each kind of trail byte, half-width katakana and tabs.
const std::vector<std::string> kAlphabet = {
    "a", "b", "x", " ", "a", "q", "\t", "\xB1", "\x88\x9F", "\x81\x41", "\x82\xA0", "\x81\x40"};

std::string RandomRun(std::mt19937 &rng, int bytes, int kinds) {
  std::string s;
  while (static_cast<int>(s.size()) < bytes)
    s += kAlphabet[rng() % static_cast<unsigned>(kinds)];
  return s;
}

// A few logical lines, some of them thousands of bytes long: plain ASCII,
// mixed, or double-byte only.
std::string RandomText(std::mt19937 &rng) {
  std::string s;
  const int lines = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < lines; ++i) {
    if (i) s += "\r\n";
    switch (rng() % 4) {
    case 0:
      s += std::string(800 + rng() % 12000, 'a');
      break;
    case 1:
      s += RandomRun(rng, static_cast<int>(rng() % 30), static_cast<int>(kAlphabet.size()));
      break;
    case 2: {
      const std::vector<std::string> wide = {"\x88\x9F", "\x82\xA0", "\x81\x41", "\x93\xFA"};
      for (int n = 400 + static_cast<int>(rng() % 800); n > 0; --n)
        s += wide[rng() % wide.size()];
      break;
    }
    default:
      s += RandomRun(rng, 500 + static_cast<int>(rng() % 2500), static_cast<int>(kAlphabet.size()));
    }
  }
  return s;
}

void Configure(ZIvoVodu &ed, const Config &cfg) {
  ed.SetClientSize(cfg.clientWidth, 400);
  ed.SetTabCount(cfg.tabCount);
  ed.SetAutoWrap(cfg.autoWrap);
  ed.SetColumn(cfg.column);
  ed.SingleByteMode = cfg.singleByte;
  ed.SetWordWrap(true);
}

// The row and column where a fresh wrap puts a text offset.
std::pair<int, int> PlaceOf(const ZIvoVodu &fresh, std::int64_t offset) {
  std::int64_t start = 0;
  for (int r = 0; r < fresh.RowCount(); ++r) {
    const auto len = static_cast<std::int64_t>(fresh.Lines().Row(r).size());
    if (offset < start + len || r + 1 == fresh.RowCount())
      return {r, static_cast<int>(offset - start)};
    start += len;
  }
  return {0, 0};
}

void ExpectLikeFresh(const ZIvoVodu &ed, const ZIvoVodu &fresh, std::int64_t caretAt) {
  const TSonLineIndex &index = ed.LineIndex();
  const TSonLineIndex &want = fresh.LineIndex();
  for (int r = 0; r < std::min(ed.RowCount(), fresh.RowCount()); ++r) {
    ASSERT_EQ(ed.Lines().Row(r), fresh.Lines().Row(r)) << "row " << r;
    ASSERT_EQ(index.Length(r), want.Length(r)) << "index length of row " << r;
    ASSERT_EQ(index.EndsLine(r), want.EndsLine(r)) << "index line end of row " << r;
  }
  ASSERT_EQ(ed.RowCount(), fresh.RowCount());
  ASSERT_EQ(index.Count(), want.Count());
  ASSERT_EQ(index.TotalBytes(), want.TotalBytes());
  ASSERT_EQ(index.LineEndCount(), want.LineEndCount());
  const int mid = fresh.RowCount() / 2;
  ASSERT_EQ(index.OffsetOfRow(mid), want.OffsetOfRow(mid));
  const auto [row, col] = PlaceOf(fresh, caretAt);
  ASSERT_EQ(ed.CaretRow(), row) << "caret at " << caretAt;
  ASSERT_EQ(ed.CaretCol(), col) << "caret at " << caretAt;
}

class SonEditRewrapDiff : public testing::TestWithParam<Config> {};

TEST_P(SonEditRewrapDiff, EditsGiveTheRowsOfAFreshWrap) {
  const Config cfg = GetParam();
  VariableMetrics proportional;
  const plat::TextMetrics *metrics = cfg.proportional ? &proportional : nullptr;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed * 131 + static_cast<unsigned>(cfg.column));
    MetricsHost host(metrics);
    ZIvoVodu ed(host);
    Configure(ed, cfg);
    ed.SetText(RandomText(rng));
    std::string log;
    for (int step = 0; step < 120; ++step) {
      const std::string before = ed.GetText();
      ed.MoveCaretTo(static_cast<int>(rng() % 120), static_cast<int>(rng() % ed.RowCount()), 0);
      const std::int64_t c = ed.TextOffset(ed.CaretCol(), ed.CaretRow());
      std::string inserted; // what the edit inserts at c; else it removes from the caret on
      const int op = static_cast<int>(rng() % 7);
      log += std::to_string(op) + "@" + std::to_string(c) + " ";
      switch (op) {
      case 0:
      case 1:
        inserted =
            RandomRun(rng, 1 + static_cast<int>(rng() % 2), static_cast<int>(kAlphabet.size()));
        ed.TypeText(inserted);
        break;
      case 2:
        inserted = "\r\n";
        ed.KeyEnter();
        break;
      case 3:
        ed.KeyBackSpace();
        break;
      case 4:
        ed.KeyDelete();
        break;
      case 5:
        inserted = rng() % 2 ? RandomRun(rng, static_cast<int>(rng() % 300), 6) + "\r\n" + "z"
                             : std::string(1 + rng() % 200, 'y');
        ed.InsertText(ed.CaretCol(), ed.CaretRow(), inserted);
        break;
      default: { // from the caret to another valid place, before or after it
        const int row = ed.CaretRow(), col = ed.CaretCol();
        ed.MoveCaretTo(static_cast<int>(rng() % 120),
                       std::min(ed.RowCount() - 1, row + static_cast<int>(rng() % 5) - 1), 0);
        ed.DeleteRange(col, row, ed.CaretCol(), ed.CaretRow());
      }
      }
      const std::string after = ed.GetText();
      const std::int64_t caretAt = ed.TextOffset(ed.CaretCol(), ed.CaretRow());
      SCOPED_TRACE("seed " + std::to_string(seed) + ": " + log);
      if (op == 0 || op == 1 || op == 2 || op == 5) {
        ASSERT_EQ(after, std::string(before).insert(static_cast<std::size_t>(c), inserted));
        ASSERT_EQ(caretAt, c + static_cast<std::int64_t>(inserted.size()));
      } else {
        const std::size_t removed = before.size() - after.size();
        ASSERT_EQ(after, std::string(before).erase(static_cast<std::size_t>(caretAt), removed));
      }
      MetricsHost freshHost(metrics);
      ZIvoVodu fresh(freshHost);
      Configure(fresh, cfg);
      fresh.SetText(after);
      ExpectLikeFresh(ed, fresh, caretAt);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

// Three keys at column 7 of a row.
void TypeThreeKeys(ZIvoVodu &ed, int row) {
  for (int key = 0; key < 3; ++key) {
    ed.MoveCaretTo(7, row, 0);
    ed.TypeText("z");
  }
}

void ExpectLikeAFreshWrap(const ZIvoVodu &ed) {
  MetricsHost freshHost(nullptr);
  ZIvoVodu fresh(freshHost);
  Configure(fresh, kConfigs[0]);
  fresh.SetText(ed.GetText());
  ExpectLikeFresh(ed, fresh, ed.TextOffset(ed.CaretCol(), ed.CaretRow()));
}

const std::vector<std::string> kNotPlain = {"\t", "\x88\x9F", "\xB1", "\r\n"};

// Typing in a long plain line, then the same in a new text of the same size
// whose bytes are not plain at the same places (its buffer may well lie
// where the old one did): what the re-wrap learnt of the old text's bytes
// must not cut the new one.
TEST(SonEditRewrapAfterNewText, WhatWasLearntOfTheOldTextDoesNotCutTheNewOne) {
  const std::size_t size = 20000;
  for (const std::string &piece : kNotPlain) {
    SCOPED_TRACE(testing::PrintToString(piece));
    MetricsHost host(nullptr);
    ZIvoVodu ed(host);
    Configure(ed, kConfigs[0]);
    // Plain up to well after the edit, then the piece every few hundred bytes.
    std::string other(size, 'a');
    for (std::size_t at = size / 2; at + 2 < size; at += 397)
      other.replace(at, piece.size(), piece);
    for (const std::string &text : {std::string(size, 'a'), other}) {
      ed.SetText(text);
      TypeThreeKeys(ed, ed.RowCount() / 3);
    }
    ExpectLikeAFreshWrap(ed);
  }
}

// Typing after a byte that is not plain and then before it: the stretch
// found plain after it must not be taken to reach back over it.
TEST(SonEditRewrapAfterNewText, WhatWasLearntAfterAByteIsNotStretchedOverIt) {
  for (const std::string &piece : kNotPlain) {
    SCOPED_TRACE(testing::PrintToString(piece));
    MetricsHost host(nullptr);
    ZIvoVodu ed(host);
    Configure(ed, kConfigs[0]);
    std::string text(20000, 'a');
    text.replace(8000, piece.size(), piece); // in row 200 of 40 bytes
    ed.SetText(text);
    TypeThreeKeys(ed, 300);
    TypeThreeKeys(ed, 190);
    ExpectLikeAFreshWrap(ed);
  }
}

INSTANTIATE_TEST_SUITE_P(Configs, SonEditRewrapDiff, testing::ValuesIn(kConfigs),
                         [](const testing::TestParamInfo<Config> &info) {
                           return std::string(info.param.name);
                         });

} // namespace
