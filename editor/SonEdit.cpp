// ZIvoVodu: creation, properties, whole-text operations and the re-flow
// helpers that keep the line index in step with the rows.
#include "editor/SonEdit.h"

#include "jtext/jconvert.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

const std::string kEndMarker(TSonStrings::EndMarker);

} // namespace

ZIvoVodu::ZIvoVodu(TSonEditHost &host) : FHost(host) {
  FLines.Add(kEndMarker);
  RebuildIndex();
  RecomputeLinePitch();
}

ZIvoVodu::~ZIvoVodu() = default;

// ---- rows ---------------------------------------------------------------------

void ZIvoVodu::RowPut(int row, std::string text) {
  const bool ends = TSonStrings::RowEndsLine(text);
  const auto len = static_cast<std::uint32_t>(text.size());
  FLines.Put(row, std::move(text));
  FLineIndex.Set(row, ends, len);
}

void ZIvoVodu::ReflowRows(int first, int count, std::vector<std::string> rows) {
  const int n = static_cast<int>(rows.size());
  if (n == 1 && count == 1) {
    RowPut(first, std::move(rows[0]));
    return;
  }
  std::vector<std::uint8_t> ends(n);
  std::vector<std::uint32_t> lens(n);
  for (int i = 0; i < n; ++i) {
    ends[i] = TSonStrings::RowEndsLine(rows[i]) ? 1 : 0;
    lens[i] = static_cast<std::uint32_t>(rows[i].size());
  }
  FLines.ReplaceRows(first, count, std::move(rows));
  FLineIndex.Replace(first, count, ends.data(), lens.data(), n);
}

void ZIvoVodu::RebuildIndex() {
  FLineIndex.Build(FLines.Count(), [&](int i, bool &endsLine, std::uint32_t &len) {
    const std::string_view r = FLines.Row(i);
    endsLine = TSonStrings::RowEndsLine(r);
    len = static_cast<std::uint32_t>(r.size());
  });
}

// ---- properties ----------------------------------------------------------------

void ZIvoVodu::SetCodes(TTextCodes *codes) {
  FCodes = codes;
}

void ZIvoVodu::SetColor(TColor c) {
  TSonEditSettings::SetColor(c);
  FHost.InvalidateAll();
}

void ZIvoVodu::SetWordWrap(bool on) {
  if (on == FWordWrap) return;
  if (on)
    FWrap.WrapAll();
  else
    FWrap.UnwrapAll();
  FWrap.AfterWholeWrap(true);
}

void ZIvoVodu::SetColumn(int v) {
  v = std::max(10, v);
  if (v == FColumn) return;
  FColumn = v;
  if (FWordWrap) {
    FWrap.UnwrapAll();
    FWrap.WrapAll();
    FWrap.AfterWholeWrap(true);
  }
}

void ZIvoVodu::SetBorderStyle(TBorderStyle v) {
  if (v == FBorderStyle) return;
  FBorderStyle = v;
  FHost.SetBorder(v == TBorderStyle::bsSingle);
  FHost.RecreateWindow();
}

// ---- whole text ----------------------------------------------------------------

std::string ZIvoVodu::GetText() const {
  return FLines.GetText();
}

void ZIvoVodu::ResetState() {
  // The view's own state: a search hit and a text drag do not outlive the text.
  FPainter.ClearHitPaint();
  if (FInput.Dragging()) FInput.CancelDrag();
  FCaret.Row = FCaret.Col = 0;
  FCaret.X = FCaret.Y = 0;
  FCaret.GoalCol = FCaret.GoalX = 0;
  FCaret.Selected = FCaret.AllSelected = false;
  FCaret.AnchorRow = FCaret.AnchorCol = FCaret.SelEndRow = FCaret.SelEndCol = 0;
  FCaret.PrevSelEndRow = FCaret.PrevSelEndCol = 0;
  FTopRow = 0;
  FHorzOffset = 0;
  FCaret.Composing = false;
  FCaret.InsertMode = true;
  FSearch.Reset();
  FHistory.Reset();
}

void ZIvoVodu::SetText(std::string_view text) {
  std::string copy;
  copy.reserve(text.size() + kEndMarker.size());
  copy.append(text);
  SetTextGiven(std::move(copy));
}

// The text must end in the end-of-text marker: the bytes that make it so are
// appended (into the room a reader leaves for them, sparing a copy), and the
// text becomes the row store's arena as it is.
void ZIvoVodu::SetTextGiven(std::string &&text) {
  const std::int64_t old = FLineIndex.TotalBytes();
  ResetState();
  if (text.empty() || text.front() == '\0') {
    text.assign(kEndMarker);
  } else if (text.back() == '\0') {
    if (text.size() < 2 || text[text.size() - 2] != '\0') text.push_back('\0');
  } else {
    // A last row that ends in CR gets a NUL for its partner and the marker
    // as a row of its own; an unterminated last row takes the marker.
    text.append(kEndMarker);
  }
  FLines.Clear();
  FLines.SetTextGiven(std::move(text));
  RebuildIndex();
  if (FWordWrap) FWrap.WrapAll();
  NotifyReset(old);
  ShowNewRows();
}

// After the rows were replaced whole: the view follows them.
void ZIvoVodu::ShowNewRows() {
  if (FWordWrap) {
    FWrap.AfterWholeWrap(true);
  } else {
    UpdateScrollBars();
    FHost.InvalidateAll();
    UpdateCaret();
  }
}

void ZIvoVodu::Clear() {
  const std::int64_t old = FLineIndex.TotalBytes();
  FLines.Clear();
  FLines.Add(kEndMarker);
  RebuildIndex();
  NotifyReset(old);
  ResetState();
  UpdateScrollBars();
  FHost.InvalidateAll();
  UpdateCaret();
}

void ZIvoVodu::Recreate() {
  Clear();
  FHost.RecreateWindow();
}

void ZIvoVodu::Refresh() {
  if (FWordWrap) {
    FWrap.UnwrapAll();
    FWrap.WrapAll();
    FWrap.AfterWholeWrap(true);
  } else {
    FHost.InvalidateAll();
  }
}

void ZIvoVodu::ApplySettings() {
  FHost.SetFont(Font);
  FAppliedFont = Font;
  RecomputeMetrics();
  FHost.CreateCaret(2, FCharHeight);
  if (FWordWrap) {
    // Rows wrapped on the basis a whole wrap would have now stay as they are
    // (a new window applies the settings once more when it is first
    // activated, after its document was loaded and wrapped).
    if (!FWrap.ShowsWrapNow()) {
      FWrap.UnwrapAll();
      FWrap.WrapAll();
    }
    FWrap.AfterWholeWrap(true);
  } else {
    UpdateScrollBars();
    FHost.InvalidateAll();
    UpdateCaret();
  }
}

void ZIvoVodu::ApplySettings(const TSonEditSettings &settings) {
  const bool wrapped = FWordWrap;
  const TBorderStyle border = BorderStyle();
  static_cast<TSonEditSettings &>(*this) = settings;
  FWordWrap = wrapped; // what the rows are, until SetWordWrap changes them
  if (BorderStyle() != border) {
    FHost.SetBorder(BorderStyle() == TBorderStyle::bsSingle);
    FHost.RecreateWindow();
  }
  SetWordWrap(settings.WordWrap());
  ApplySettings(); // wraps anew when the rows do not show these settings' wrap
}
