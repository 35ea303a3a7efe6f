// TSonEditWrap: the editor engine's word wrap. The row fit (how many bytes
// of a logical line's rest fit on a row, by Column, tabs and with AutoWrap
// the text area's width), wrapping and unwrapping the whole text (on
// several threads, cutting the rows in place), the local re-wrap after an
// edit, and what it remembers for them: the basis of the last whole wrap,
// whether the wrap waits for the window's size, the stretch of the loaded
// text found plain.
#pragma once

#include "editor/SonEditHost.h"
#include "editor/SonEditRole.h"
#include "editor/Sonstrings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TSonEditWrap : public TSonEditRole {
public:
  explicit TSonEditWrap(ZIvoVodu &editor) : TSonEditRole(editor) {}

  // How many leading bytes of `rest` (the rest of a logical line, terminator
  // included) fit on one row.
  int RowFit(std::string_view rest) const;
  // Rows that surely fit on one row by Column and, with AutoWrap, by the
  // metrics' bounds on the width of each byte (On: such rows are known).
  struct TSureFit {
    bool On = false;
    const plat::TWidthBounds *Bounds = nullptr; // null: Column alone decides
    std::int64_t Budget = 0;                    // the area's width, 1/64 pixels
  };
  TSureFit SureFit() const;
  // The rows the whole wrap cuts the logical line `line` (one row, its
  // terminator included) into: returns how many, and appends the lengths of
  // all but the last to `lens`. A line that surely fits (`sure`) is one row
  // without measuring it; `tabFree` says the line holds no tab at all.
  int CutLine(std::string_view line, std::vector<std::uint32_t> &lens, const TSureFit &sure,
              bool tabFree = false) const;
  // The column count of `s` after tab expansion, and the expansion itself.
  int ExpandedLength(std::string_view s) const;
  std::string ExpandTabs(std::string_view s) const;
  void WrapAll();
  void UnwrapAll();
  // After a whole wrap or unwrap: the horizontal offset back to 0, the caret
  // into view, and with `repaint` everything repainted.
  void AfterWholeWrap(bool repaint);
  // Rebuilds the rows of the logical lines that rows [first, last] belong to;
  // the caret keeps its place in the text, the anchor follows it.
  // `rowsMoved` tells that the edit before it already added or removed rows,
  // so the rows below have moved even when the re-wrap keeps its row count.
  void Rewrap(int first, int last, bool show, bool rowsMoved);
  // Rebuilds the rows of whole logical lines `lines` (ascending, each once),
  // as Rewrap would line after line: the lines are cut on several threads
  // when they are long enough to be worth it (a replace run that changed
  // lines of megabytes), the rows then recut in place. The caret keeps its
  // place in the text; nothing is shown.
  void RewrapLines(const std::vector<int> &lines);

  // With AutoWrap a whole wrap needs the text area's real width. The shell
  // sets the size pending while its window has not been laid out: until the
  // first size arrives (SetClientSize, Resize) SetText and the whole wraps
  // keep each logical line in one row and leave the wrap to the reflow that
  // the first size or paint runs, so a document opened into a new window is
  // wrapped once, at the width it is shown with.
  void SetSizePending(bool pending) { FSizePending = pending; }
  bool SizePending() const { return FSizePending; }
  bool WaitsForSize() const;
  // Whole wraps share the lines out to this many threads (0: as many as the
  // text's size is worth); every number gives the same rows.
  void SetWrapThreads(unsigned threads) { FThreads = threads; }
  unsigned WrapThreads() const { return FThreads; }
  // How many times the whole text was cut into rows (for tests).
  int WholeWraps() const { return FWholeWraps; }

  // The font as the row fit measures it: the face, its height in pixels and
  // its style. Its colour is not, nor whether the height came as points or as
  // a zoom's pixels (a zoom of 100% gives the pixels the points give).
  struct TMeasuredFont {
    std::string face;
    int pixels = 0;
    bool bold = false, italic = false;
    friend bool operator==(const TMeasuredFont &, const TMeasuredFont &) = default;
  };
  static TMeasuredFont MeasuredFont(const TSonEditFont &font);
  // What a whole wrap's rows depend on: a whole wrap with the same basis
  // cuts the same rows (the width only with AutoWrap, else -1).
  struct TBasis {
    bool autoWrap = false;
    int column = 0, tabCount = 0;
    bool singleByte = false;
    std::optional<TMeasuredFont> font;
    int width = -1, charWidth = 0;
    friend bool operator==(const TBasis &, const TBasis &) = default;
  };
  // The basis a whole wrap would have now.
  TBasis BasisNow() const;
  // The basis of the last whole wrap while the rows still show it.
  const std::optional<TBasis> &Wrapped() const { return FWrapped; }
  // Whether the rows are what a whole wrap would cut now.
  bool ShowsWrapNow() const { return FWrapped == BasisNow(); }
  // The rows came from another engine's wrap (TakeText).
  void TakeBasis(const TSonEditWrap &from) { FWrapped = from.FWrapped; }
  // The rows were cut as a whole wrap cuts them (CutLine) while the text was
  // loaded: the engine wraps now, on this basis.
  void NoteWrappedWhileLoading();

private:
  int PixelFit(std::string_view s) const;
  int NextRowLength(std::string_view rest, bool whole, bool &lastRow) const;
  bool FitsOneRow(std::string_view line) const;
  unsigned WrapThreadsFor(std::size_t bytes, int lines) const;
  // Cuts rows [from, to), each a whole logical line, into `cuts`; `done`
  // counts the lines measured.
  void WrapLines(int from, int to, const TSureFit &sure, TSonStrings::TRowCuts &cuts,
                 int &done) const;
  bool SurelyOneRow(std::string_view line, const TSureFit &sure, bool tabFree) const;
  void NoteWholeWrap();
  void ShowRewrap(int first, int start, int newCount, bool rowsMoved);
  bool RewrapRun(int start, int last, int &next, std::int64_t &pulled, std::int64_t &cut,
                 std::size_t &mark, int &stop, std::string &pend, std::size_t &pos);
  std::size_t KnownPlainPrefix(std::string_view run, std::size_t offset);

  bool FSizePending = false;
  unsigned FThreads = 0;
  int FWholeWraps = 0;
  std::optional<TBasis> FWrapped;
  // Arena bytes [from, to) the re-wrap found plain, in that byte mode.
  struct TPlainSpan {
    std::uint64_t arena = 0;
    bool singleByte = false;
    std::size_t from = 0, to = 0;
  };
  TPlainSpan FPlainKnown;
};
