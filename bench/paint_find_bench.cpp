// Painting a page with every hit of the search shown (the rows painted are
// searched in each pass): a full repaint at 1280 x 800 of a page with 100
// hits, beside the same page with a search text that is not on it and with
// the hits not shown, in the same run. Goal: the page with 100 hits costs at
// most twice the page with none.
#include "editor/SonEdit.h"
#include "model/FindMatcher.h"
#include "plat/CodePage.h"
#include "plat/qt/QtSurface.h"
#include "support/QtBenchHost.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 800;

// Lines of Japanese prose; the first lines hold the word 時計台 twice each
// until `hits` are placed (all on the first page).
std::string PageText(int lines, int hits) {
  const std::string prose = plat::Utf8ToSjis("駅まで歩いて図書館で本を読みました。").text;
  const std::string word = plat::Utf8ToSjis("時計台").text;
  const std::string comma = plat::Utf8ToSjis("、").text;
  std::string text;
  for (int i = 0, placed = 0; i < lines; ++i, text += "\r\n") {
    text += prose;
    if (placed >= hits) continue;
    text += word + comma + word;
    placed += 2;
  }
  return text;
}

struct Page {
  QtBenchHost host{BenchEditorFont(9), kWidth, kHeight};
  ZIvoVodu ed{host};
  QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
  TFindMatcher matcher;
  plat::TSubscription find;

  Page(int hits, const std::string &search, bool shown) {
    ed.SetClientSize(kWidth, kHeight);
    ed.SetColumn(90);
    ed.ApplySettings();
    ed.SetText(PageText(200, hits));
    find = ed.OnFind.Add([this](ZIvoVodu &, std::string_view str, const std::string &findchr,
                                int, int from, int limit, int &x, int &len) {
      if (matcher.Text() != findchr) matcher.Prepare(findchr, {});
      const TFindMatch m = matcher.Find(str, from, limit);
      x = m.Pos + 1;
      if (m.Found()) len = m.Len;
    });
    ed.Painter().ShowAllHits(shown, RGB(176, 208, 240));
    ed.FindReset(plat::Utf8ToSjis(search).text);
  }
  void PaintAll() {
    QPainter painter(&image);
    plat::QtSurface surface(painter);
    ed.Paint(surface, {0, 0, kWidth, kHeight});
  }
};

void PaintPage(benchmark::State &state, int hits, const char *search, bool shown) {
  Page page(hits, search, shown);
  for (auto _ : state)
    page.PaintAll();
  int onPage = 0;
  const int rows = page.ed.RowsPerPage();
  page.ed.Search().ForEachHit(0, INT64_MAX, [&](const TSonFindHit &hit) {
    onPage += hit.StartRow < rows;
    return hit.StartRow < rows;
  });
  state.counters["rows"] = rows;
  state.counters["hits_on_page"] = onPage;
}

void BM_PaintPageHitsNotShown(benchmark::State &state) {
  PaintPage(state, 100, "時計台", false);
}
void BM_PaintPageNoHit(benchmark::State &state) {
  PaintPage(state, 100, "存在しない語", true);
}
void BM_PaintPage100Hits(benchmark::State &state) {
  PaintPage(state, 100, "時計台", true);
}
BENCHMARK(BM_PaintPageHitsNotShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPageNoHit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPage100Hits)->Unit(benchmark::kMillisecond);

} // namespace
