#include "model/DocOpening.h"

#include "editor/SonEdit.h"
#include "editor/SonEditLoad.h"
#include "editor/SonEditNullHost.h"
#include "model/FileText.h"
#include "plat/FileIO.h"

#include <exception>

TOpening::TOpening(std::string fileName, std::size_t piece) : Load(std::move(fileName), piece) {}

TOpening::~TOpening() = default;

TLoadStep TOpening::Read(TLoadProgress &progress, ZIvoVodu *rows) {
  try {
    // What saves killed in that folder left beside their files goes.
    plat::RemoveStaleTemporaries(plat::FolderPart(FileName()));
    Identity = plat::FileIdentityOf(FileName());
    if (rows) FRowsLoad = std::make_unique<TSonEditLoad>(*rows);
    return Load.Read(progress, FRowsLoad.get());
  } catch (...) {
    // Whatever stopped the reading (no such file any more, not readable, no
    // memory for it) is told as a file that cannot be opened.
    Failure = CannotOpenText(FileName());
    return TLoadStep::Done;
  }
}

namespace {

// The rows become slices of the loaded text itself: cut as whole lines
// first, then wrapped in place.
void CutRows(ZIvoVodu &rows, std::string &&given) {
  const bool wrap = rows.WordWrap();
  rows.SetWordWrap(false);
  {
    std::string text = std::move(given);
    rows.SetTextGiven(std::move(text));
  }
  if (wrap) rows.SetWordWrap(true);
}

} // namespace

TLoadStep TOpening::Convert(TLoadProgress &progress, ZIvoVodu &rows) {
  try {
    const TLoadStep step = Load.Convert(progress);
    if (step != TLoadStep::Done) return step;
    if (!Load.Streamed()) CutRows(rows, std::move(Load.Loaded().Text));
    progress.Finish();
    return progress.Cancelled() ? TLoadStep::Cancelled : TLoadStep::Done;
  } catch (const std::exception &e) {
    Failure = e.what();
  } catch (...) {
    Failure = CannotOpenText(FileName());
  }
  return TLoadStep::Done;
}

class TPreparedRows::Host : public TNullEditHost {
public:
  explicit Host(const plat::TextMetrics &metrics) : FMetrics(metrics) {}
  const plat::TextMetrics &Metrics() const override { return FMetrics; }

private:
  const plat::TextMetrics &FMetrics;
};

TPreparedRows::TPreparedRows(const ZIvoVodu &shown, const plat::TextMetrics &metrics)
    : FHost(std::make_unique<Host>(metrics)), FRows(std::make_unique<ZIvoVodu>(*FHost)) {
  FRows->PrepareLike(shown);
}

TPreparedRows::~TPreparedRows() = default;
