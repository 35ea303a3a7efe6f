// ZIvoVodu: creation, properties, whole-text operations and the row helpers
// that keep the line index in step with the rows.
#include "editor/SonEdit.h"

#include "jtext/jconvert.h"

#include <algorithm>
#include <new>

namespace {

const std::string kEndMarker("\0\0", 2);

} // namespace

ZIvoVodu::ZIvoVodu(TSonEditHost &host) : FHost(host) {
  FLines.Add(kEndMarker);
  RebuildIndex();
  RecomputeLinePitch();
}

ZIvoVodu::~ZIvoVodu() = default;

// ---- rows ---------------------------------------------------------------------

std::vector<std::string> SplitStoreRows(std::string_view text) {
  std::vector<std::string> rows;
  if (text.empty()) {
    rows.emplace_back();
    return rows;
  }
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t i = pos;
    while (i < text.size() && text[i] != '\r' && text[i] != '\0')
      ++i;
    if (i >= text.size()) {
      rows.emplace_back(text.substr(pos));
      break;
    }
    if (i + 1 < text.size()) {
      rows.emplace_back(text.substr(pos, i + 2 - pos));
      pos = i + 2;
    } else {
      // The byte after a final CR or NUL is the string's terminating zero.
      std::string row(text.substr(pos));
      row.push_back('\0');
      rows.push_back(std::move(row));
      break;
    }
  }
  return rows;
}

void ZIvoVodu::RowPut(int row, std::string text) {
  const bool ends = RowEndsLine(text);
  const auto len = static_cast<std::uint32_t>(text.size());
  FLines.RowRef(row) = std::move(text);
  FIndex.Set(row, ends, len);
}

void ZIvoVodu::RowsReplace(int first, int count, std::vector<std::string> rows) {
  const int n = static_cast<int>(rows.size());
  if (n == 1 && count == 1) {
    RowPut(first, std::move(rows[0]));
    return;
  }
  std::vector<std::uint8_t> ends(n);
  std::vector<std::uint32_t> lens(n);
  for (int i = 0; i < n; ++i) {
    ends[i] = RowEndsLine(rows[i]) ? 1 : 0;
    lens[i] = static_cast<std::uint32_t>(rows[i].size());
  }
  FLines.ReplaceRows(first, count, std::move(rows));
  FIndex.Replace(first, count, ends.data(), lens.data(), n);
}

void ZIvoVodu::RebuildIndex() {
  const int n = FLines.Count();
  std::vector<std::uint8_t> ends(n);
  std::vector<std::uint32_t> lens(n);
  for (int i = 0; i < n; ++i) {
    const std::string &r = FLines.Row(i);
    ends[i] = RowEndsLine(r) ? 1 : 0;
    lens[i] = static_cast<std::uint32_t>(r.size());
  }
  FIndex.Assign(ends, lens);
}

void ZIvoVodu::EnsureEndMarker() {
  if (FLines.Count() == 0) {
    FLines.Add(kEndMarker);
    return;
  }
  std::string &last = FLines.RowRef(FLines.Count() - 1);
  const bool marked = last.size() >= 2 && last[last.size() - 2] == '\0';
  if (marked) return;
  if (RowEndsLine(last))
    FLines.Add(kEndMarker);
  else
    last += kEndMarker;
}

// ---- properties ----------------------------------------------------------------

void ZIvoVodu::SetUndoBuf(int bytes) {
  FUndoBuf = std::max(0, bytes);
}
void ZIvoVodu::SetTopMargin(int v) {
  FTopMargin = std::clamp(v, 0, 30);
}
void ZIvoVodu::SetLeftMargin(int v) {
  FLeftMargin = std::clamp(v, 0, 30);
}
void ZIvoVodu::SetTabCount(int v) {
  FTabCount = std::clamp(v, 1, 8);
}
void ZIvoVodu::SetLineSpace(int v) {
  FLineSpace = std::clamp(v, 0, 100);
}
void ZIvoVodu::SetLineNoColumn(int v) {
  FLineNoColumn = std::clamp(v, 1, 5);
}

void ZIvoVodu::SetColor(TColor c) {
  FColor = ColorToRGB(c);
  FHost.InvalidateAll();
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
  FCaretRow = FCaretCol = 0;
  FCaretX = FCaretY = 0;
  FGoalCol = FGoalX = 0;
  FSelected = FAllSelected = false;
  FAnchorRow = FAnchorCol = FSelEndRow = FSelEndCol = 0;
  FPrevSelEndRow = FPrevSelEndCol = 0;
  FTopRow = 0;
  FHorzOffset = 0;
  FComposing = false;
  FInsertMode = true;
  FUndoList.clear();
  FRedoList.clear();
  FUndoTotal = 0;
  FHistoryTruncated = false;
  FRedoAvailable = false;
  FApplying = false;
  FModified = false;
  if (OnChangeModify) OnChangeModify(*this, false);
  if (OnChangeRedoMode) OnChangeRedoMode(*this, false);
}

void ZIvoVodu::SetText(std::string_view text) {
  ResetState();
  const bool plainEnd =
      !text.empty() && text.front() != '\0' && text.back() != '\0' && text.back() != '\r';
  if (plainEnd) {
    // The usual case: split the text as it stands and put the end-of-text
    // marker on the last row, sparing a copy of the whole text.
    FLines.SetText(text);
    EnsureEndMarker();
  } else {
    std::string t;
    if (text.empty() || text.front() == '\0') {
      t = kEndMarker;
    } else {
      t.assign(text);
      if (t.back() != '\0')
        t += kEndMarker;
      else if (t.size() < 2 || t[t.size() - 2] != '\0')
        t.push_back('\0');
    }
    FLines.SetText(t);
    EnsureEndMarker();
  }
  RebuildIndexAndRefresh();
}

void ZIvoVodu::RebuildIndexAndRefresh() {
  if (FWordWrap) {
    // The rows are whole logical lines: wrapping them builds the index too.
    WrapAll();
    AfterWholeWrap(true);
  } else {
    RebuildIndex();
    UpdateScrollBars();
    FHost.InvalidateAll();
    UpdateCaret();
  }
}

bool ZIvoVodu::LoadFromFile(const std::string &fileName) {
  bool ok = true;
  try {
    FLines.LoadFromFile(fileName);
  } catch (...) {
    ok = false;
  }
  try {
    // Whatever was read stays, but the rows keep the end-of-text marker.
    EnsureEndMarker();
    ResetState();
    RebuildIndexAndRefresh();
  } catch (const std::bad_alloc &) {
    ok = false;
  }
  return ok;
}

bool ZIvoVodu::SaveToFile(const std::string &fileName) {
  try {
    FLines.SaveToFile(fileName);
    return true;
  } catch (...) {
    return false;
  }
}

void ZIvoVodu::Clear() {
  FLines.Clear();
  FLines.Add(kEndMarker);
  RebuildIndex();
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
    UnwrapAll();
    WrapAll();
    AfterWholeWrap(true);
  } else {
    FHost.InvalidateAll();
  }
}

void ZIvoVodu::ApplySettings() {
  FHost.SetFont(Font);
  RecomputeMetrics();
  FHost.CreateCaret(2, FCharHeight);
  if (FWordWrap) {
    UnwrapAll();
    WrapAll();
    AfterWholeWrap(true);
  } else {
    UpdateScrollBars();
    FHost.InvalidateAll();
    UpdateCaret();
  }
}
