// The edit scope: the stretch of text a scope's edits touched, and the view
// following once, when the outermost scope ends.
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(EditChange, FollowsTheTouchedStretchThroughLaterEdits) {
  struct Step {
    bool insert;
    // Counted in the text as the earlier steps left it, not in the starting text.
    std::int64_t at, bytes;
  };
  const struct {
    const char *name;
    std::vector<Step> steps;
    // The expected stretch is half open and counted in the final text. Inserting 3 bytes at 10
    // gives 10 to 13; erasing 4 at 8 then takes two of them, and the one left lies at 8 to 9.
    std::int64_t from, to;
  } cases[] = {
      {"one insertion", {{true, 10, 3}}, 10, 13},
      {"one erasure", {{false, 10, 3}}, 10, 10},
      {"an insertion before the stretch", {{true, 10, 3}, {true, 2, 4}}, 2, 17},
      {"an insertion after the stretch", {{true, 10, 3}, {true, 20, 2}}, 10, 22},
      {"an insertion inside the stretch", {{true, 10, 3}, {true, 11, 5}}, 10, 18},
      {"replacements one after another",
       {{false, 4, 2}, {true, 4, 3}, {false, 9, 2}, {true, 9, 3}},
       4,
       12},
      {"an erasure reaching into the stretch", {{true, 10, 3}, {false, 8, 4}}, 8, 9},
      {"an erasure of the whole stretch and more", {{true, 10, 3}, {false, 5, 20}}, 5, 5},
      {"an erasure after the stretch", {{true, 10, 3}, {false, 20, 5}}, 10, 20},
  };
  for (const auto &c : cases) {
    TEditChange change;
    for (const Step &s : c.steps) {
      if (s.insert)
        change.Inserted(s.at, s.bytes);
      else
        change.Erased(s.at, s.bytes);
    }
    // An erasure can leave an empty stretch, From equal to To, so the flag alone tells it from no
    // edit.
    EXPECT_TRUE(change.Changed) << c.name;
    EXPECT_EQ(change.From, c.from) << c.name;
    EXPECT_EQ(change.To, c.to) << c.name;
  }
}

// Nine letters a line fit in column 10; two more make eleven, which must take a second row.
const std::string kText = "aaaaaaaaa\r\nbbbbbbbbb\r\nccccccccc";

// The rows a fresh wrap of `text` gives.
Rows FreshRows(const std::string &text) {
  // A new engine has no earlier wrap to reuse, so its rows can serve as the expected ones.
  Engine fresh(Engine::Editing(true, 10));
  fresh.ed.SetText(text);
  return fresh.rows();
}

TEST(EditScope, EditsInAScopeAreWrappedAndShownOnceWhenItEnds) {
  Engine e(Engine::Editing(true, 10));
  e.ed.SetText(kText);
  e.host.ClearRecords();
  {
    const TEditScope scope(e.ed);
    e.ed.InsertText(0, 0, "xx");
    // Were the first line wrapped at once, row 1 would hold its tail and this insertion would land
    // there.
    e.ed.InsertText(0, 1, "yy"); // the second line: its row has not moved yet
    EXPECT_TRUE(e.host.Invalidated.empty()) << "nothing is shown inside the scope";
    EXPECT_EQ(e.host.InvalidatedAll, 0);
    EXPECT_EQ(e.rows()[0], "xxaaaaaaaaa\r\n") << "the first line is not re-wrapped yet";
  }
  EXPECT_EQ(e.ed.GetText(), "xxaaaaaaaaa\r\nyybbbbbbbbb\r\nccccccccc");
  EXPECT_EQ(e.rows(), FreshRows(e.ed.GetText()));
  // Either record will do: single rectangles or a repaint of everything.
  EXPECT_FALSE(e.host.Invalidated.empty() && e.host.InvalidatedAll == 0);
}

TEST(EditScope, OnlyTheOutermostScopeShowsTheEdits) {
  Engine e(Engine::Editing(true, 10));
  e.ed.SetText(kText);
  e.host.ClearRecords();
  {
    const TEditScope outer(e.ed);
    {
      const TEditScope inner(e.ed);
      e.ed.InsertText(3, 0, "zz");
    }
    EXPECT_TRUE(e.host.Invalidated.empty());
    // The first line is now eleven letters, "aaazzaaaaaa"; losing its first byte leaves
    // "aazzaaaaaa".
    e.ed.DeleteRange(0, 0, 1, 0);
    EXPECT_TRUE(e.host.Invalidated.empty());
  }
  EXPECT_FALSE(e.host.Invalidated.empty());
  EXPECT_EQ(e.rows(), FreshRows("aazzaaaaaa\r\nbbbbbbbbb\r\nccccccccc"));
}

TEST(EditScope, APageScopeRepaintsThePageForAnEditOfOneRow) {
  for (const TEditView view : {TEditView::Rows, TEditView::Page}) {
    Engine e(Engine::Editing(false, 72));
    e.ed.SetText(kText);
    e.host.ClearRecords();
    {
      const TEditScope scope(e.ed, view);
      e.ed.InsertText(1, 1, "q");
    }
    // Compared both ways: a Page scope must repaint everything, and a Rows scope must not.
    EXPECT_EQ(e.host.InvalidatedAll > 0, view == TEditView::Page);
  }
}

TEST(EditScope, AScopeLeftByAnExceptionEndsAndTheNextEditShowsAtOnce) {
  Engine e(Engine::Editing(true, 10));
  e.ed.SetText(kText);
  try {
    const TEditScope scope(e.ed);
    e.ed.InsertText(0, 0, "xx");
    throw std::runtime_error("failed half way");
  } catch (const std::runtime_error &) {
  }
  // Unwinding ends the scope, which wraps what was edited so far; the insertion itself is not
  // rolled back.
  EXPECT_EQ(e.rows(), FreshRows("xxaaaaaaaaa\r\nbbbbbbbbb\r\nccccccccc"));
  e.host.ClearRecords();
  // If the scope still counted as open, this edit would wait for its end and record nothing.
  e.ed.InsertText(0, 0, "w");
  EXPECT_FALSE(e.host.Invalidated.empty() && e.host.InvalidatedAll == 0);
}

} // namespace
