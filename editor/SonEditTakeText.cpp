// Handing a text prepared in another engine over to this one. A large file
// is split into rows and wrapped off the window's thread, in an engine of its
// own that measures and wraps as this one does; the window then takes the
// finished rows and their index in one step, as if SetText had made them.
#include "editor/SonEdit.h"

#include <utility>

void ZIvoVodu::PrepareLike(const ZIvoVodu &shown) {
  // A text already here is made whole lines while the settings change, and
  // wrapped again by the new ones.
  if (FWordWrap) FWrap.UnwrapAll();
  static_cast<TSonEditSettings &>(*this) = shown.Settings();
  FWordWrap = false; // the rows are whole lines until WrapAll
  FClientWidth = shown.FClientWidth;
  FClientHeight = shown.FClientHeight;
  FWrap.SetSizePending(false); // wrapped at the shown width now, checked again on taking
  FWrap.SetWrapThreads(shown.FWrap.WrapThreads());
  FAppliedFont = shown.FAppliedFont;
  RecomputeMetrics();
  FGutterWidth = shown.FGutterWidth; // as the shown engine's paint has set it
  if (shown.FWordWrap) FWrap.WrapAll();
}

// Whether rows `prepared` wrapped are the rows this engine's whole wrap
// would cut now (the window may have been resized or set otherwise while the
// text was prepared).
bool ZIvoVodu::WrapsAsPrepared(const ZIvoVodu &prepared) const {
  if (prepared.FWordWrap != FWordWrap) return false;
  if (!FWordWrap) return true;
  if (FWrap.WaitsForSize() || prepared.FReflowPending) return false;
  return prepared.FWrap.Wrapped() == FWrap.BasisNow();
}

void ZIvoVodu::TakeText(ZIvoVodu &prepared) {
  const std::int64_t old = FLineIndex.TotalBytes();
  ResetState();
  const bool same = WrapsAsPrepared(prepared);
  FLines.Swap(prepared.FLines);
  std::swap(FLineIndex, prepared.FLineIndex);
  FWrap.TakeBasis(prepared.FWrap);
  FReflowPending = false;
  const bool wordWrap = FWordWrap;
  FWordWrap = prepared.FWordWrap; // what the rows are now
  NotifyReset(old);
  if (!same) {
    FWrap.UnwrapAll();
    if (wordWrap) FWrap.WrapAll();
  }
  ShowNewRows();
}
