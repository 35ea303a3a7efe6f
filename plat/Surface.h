#pragma once
// A GDI-shaped painting interface. The editor engine and the owner-drawn
// widgets draw through it inside a paint pass; plat/qt implements it over
// QPainter and tests record the calls. Coordinates are client pixels;
// rectangles are half-open: right and bottom are not painted.

#include "plat/CodeTexts.h"
#include "plat/Color.h"
#include "plat/Geometry.h"

#include <string>
#include <string_view>

namespace plat {

// A logical font: face name as the program names it ("FixedSys", "Terminal",
// "ＭＳ Ｐゴシック" in UTF-8), character height in pixels, style flags.
// The implementation resolves the face to an installed font.
struct FontSpec {
  std::string face;
  int height = 16;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool fixedPitch = true;
  int escapement = 0; // tenths of a degree, counter-clockwise (900 reads upwards)
  // On a grid of half-width cells (the editor's text, plat/CellGrid): the
  // measuring and the drawing of the font place every character in its cells.
  bool cells = false;
  friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

// How the single byte 0x5C is drawn: as the font draws U+005C (a yen sign
// in fonts that follow JIS X 0201, a backslash in others), always as a
// backslash, or always as a yen sign.
enum class BackslashGlyph { AsFont, Backslash, Yen };

enum class PenMode {
  Copy, // the pen colour replaces the pixels
  Xor   // pixels are XORed with the pen colour: drawing twice restores them
};

class Surface {
public:
  virtual ~Surface() = default;

  virtual void SetFont(const FontSpec &font) = 0;
  // Underlines (or stops underlining) text of the current font; the editor
  // paints with the control's font as set by its shell and only toggles this.
  virtual void SetUnderline(bool on) = 0;
  virtual void SetTextColor(TColor color) = 0;
  virtual void SetBkColor(TColor color) = 0;

  // What the codes of the text written from now on stand for, where they
  // are not CP932's characters (null: none); each such code is drawn as its
  // own character in the cell of a double-byte character. Not owned: it
  // stays valid while it is set.
  virtual void SetCodeTexts(const CodeTexts *texts) { (void)texts; }

  // Writes Shift-JIS bytes with the top-left corner of the first character
  // cell at (x, y), filling `clip` with the background colour first and
  // painting nothing outside it (ExtTextOut with opaque and clipped).
  virtual void TextOutOpaque(int x, int y, const TRect &clip, std::string_view sjis) = 0;
  // Writes Shift-JIS bytes at (x, y) over what is drawn, background untouched.
  virtual void TextOutTransparent(int x, int y, std::string_view sjis) = 0;

  virtual void FillRect(const TRect &rect, TColor color) = 0;
  // One-pixel outline just inside the rectangle.
  virtual void FrameRect(const TRect &rect, TColor color) = 0;

  virtual void SetPen(TColor color, int width = 1, PenMode mode = PenMode::Copy) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // A pen line from the current point to (x, y), the end point excluded; the
  // current point becomes (x, y).
  virtual void LineTo(int x, int y) = 0;
  // A one-pixel line from (x1, y1) to (x2, y2), end excluded, in which every
  // other pixel is drawn, starting with the first.
  virtual void DottedLine(int x1, int y1, int x2, int y2, TColor color) = 0;

  // Moves the pixels of `rect` by (dx, dy) within it; the uncovered strip is
  // left for the caller to paint.
  virtual void ScrollRect(const TRect &rect, int dx, int dy) = 0;
};

} // namespace plat
