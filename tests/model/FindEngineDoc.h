// An editor engine whose search events the document window's matcher
// answers, with a record of the hits, the replacement questions and their
// answers: the engine's search loop as the document window drives it.
#pragma once

#include "editor/SonEdit.h"
#include "model/FindMatcher.h"
#include "tests/editor/FakeHost.h"

#include <deque>
#include <string>
#include <vector>

struct Hit {
  int x, y, len, count;
  bool operator==(const Hit &) const = default;
};

// An engine with the matcher answering OnFind, and a record of the events.
struct Doc {
  FakeHost host;
  ZIvoVodu ed{host};
  std::vector<plat::TSubscription> links;
  TFindMatcher matcher;
  TFindOptions options{false, true, false};
  std::uint64_t prepared = ~0ull;
  TFindOptions preparedOptions;
  std::vector<Hit> hits;
  int noHits = 0;
  std::deque<int> answers; // 1 replace, 2 skip, 3 replace all, 4 stop
  int asked = 0, replaced = -1;

  explicit Doc(const std::string &text, int column = 0) {
    ed.SetClientSize(640, 480);
    ed.SetWordWrap(column > 0);
    if (column > 0) ed.SetColumn(column);
    ed.SetText(text);
    links.push_back(
        ed.OnFind.Add([this](ZIvoVodu &e, std::string_view str, const std::string &findchr, int,
                             int from, int limit, int &x, int &len) {
          Ready(e, findchr);
          TFindMatch m = matcher.Find(str, from, limit);
          x = m.Pos + 1;
          if (m.Found()) len = m.Len;
        }));
    links.push_back(
        ed.OnFindHit.Add([this](ZIvoVodu &, const std::string &, int x, int y, int len, int count) {
          hits.push_back({x, y, len, count});
        }));
    links.push_back(ed.OnFindNoHit.Add([this](ZIvoVodu &, const std::string &) { ++noHits; }));
    links.push_back(
        ed.OnFindChange.Add([this](ZIvoVodu &, const std::string &, const std::string &, int, int,
                                   int, int, bool &change, bool &kakunin, bool &abort) {
          ++asked;
          int a = answers.empty() ? 1 : answers.front();
          if (!answers.empty()) answers.pop_front();
          change = a != 2;
          if (a == 3) kakunin = false;
          if (a == 4) abort = true;
        }));
    links.push_back(
        ed.OnFindChangeEnd.Add([this](ZIvoVodu &, const std::string &, const std::string &,
                                      int count) { replaced = count; }));
  }
  void Ready(ZIvoVodu &e, const std::string &findchr) {
    if (prepared != e.Search().Generation() || !(preparedOptions == options)) {
      matcher.Prepare(findchr, options);
      prepared = e.Search().Generation();
      preparedOptions = options;
    }
  }
  // The matcher also tells the walk where hits may be (OnFindAhead).
  void UseAhead() {
    links.push_back(ed.Search().OnFindAhead.Add(
        [this](ZIvoVodu &e, std::string_view bytes, std::size_t &ahead) {
          Ready(e, e.Search().FindText());
          ahead = matcher.Ahead(bytes);
          ++aheadAsked;
        }));
  }
  int aheadAsked = 0;
  std::string Text() const { return ed.GetText(); }
  void ReplaceAll(const std::string &f, const std::string &r, bool confirm = false) {
    ed.ReplaceAll(f, r, true, confirm, true);
  }
};
