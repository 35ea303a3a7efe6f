/*
 * Turns drawing calls into entries of one ordered list and draws nothing. Setters update a running
 * state and then record it; the drawing methods record that state and add their own coordinates,
 * text or colour to the new entry. The query methods return copies picked from the list in call
 * order. A test can therefore draw, look, call Clear and draw again, with fonts, colours and pen
 * position carried over.
 */
#pragma once
// A Surface that records every call, with the drawing state in force at the
// time, so tests can ask what was drawn where.

#include "plat/Surface.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// One type serves all kinds of call, so the kind decides which coordinates, rectangle or text mean
// anything; the others keep their defaults. The surface also uses it to hold the current state.
struct SurfaceCall {
  enum Kind {
    Font,
    TextColor,
    BkColor,
    TextOpaque,
    TextTransparent,
    Fill,
    Frame,
    Pen,
    Move,
    Line,
    Dotted,
    Scroll
  };
  Kind kind = Font;
  int x = 0, y = 0;   // text origin, line start, move point, scroll dx/dy
  int x2 = 0, y2 = 0; // line and dotted-line end
  plat::TRect rect;   // text clip, fill, frame, scroll rectangle
  std::string text;   // bytes of text output
  TColor color = 0;   // fill, frame, dotted colour; for text: the text colour
  // State at the time of the call.
  TColor textColor = 0, bkColor = 0, penColor = 0;
  plat::PenMode penMode = plat::PenMode::Copy;
  int penWidth = 1;
  plat::FontSpec font;
};

class RecordingSurface : public plat::Surface {
public:
  std::vector<SurfaceCall> calls;

  void Clear() { calls.clear(); }

  std::vector<SurfaceCall> OfKind(SurfaceCall::Kind kind) const {
    std::vector<SurfaceCall> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [kind](const SurfaceCall &c) { return c.kind == kind; });
    return out;
  }
  // Opaque and transparent text outputs, in order.
  std::vector<SurfaceCall> Texts() const {
    std::vector<SurfaceCall> out;
    for (const auto &c : calls)
      if (c.kind == SurfaceCall::TextOpaque || c.kind == SurfaceCall::TextTransparent)
        out.push_back(c);
    return out;
  }
  // Compares bytes, so a one-byte part can also match the second half of a double-byte character:
  // "\x81\x75" contains "u".
  std::vector<SurfaceCall> TextsContaining(std::string_view part) const {
    std::vector<SurfaceCall> out;
    for (const auto &c : Texts())
      if (c.text.find(part) != std::string::npos) out.push_back(c);
    return out;
  }
  std::vector<SurfaceCall> Fills() const { return OfKind(SurfaceCall::Fill); }
  std::vector<SurfaceCall> Lines() const { return OfKind(SurfaceCall::Line); }
  std::vector<SurfaceCall> DottedLines() const { return OfKind(SurfaceCall::Dotted); }
  // Pen lines drawn in `color`.
  std::vector<SurfaceCall> LinesIn(TColor color) const {
    std::vector<SurfaceCall> out;
    for (const auto &c : Lines())
      if (c.penColor == color) out.push_back(c);
    return out;
  }

  void SetFont(const plat::FontSpec &font) override {
    state_.font = font;
    Record(SurfaceCall::Font);
  }
  // Recorded as a Font call, since underline is part of the font. A later SetFont replaces it with
  // whatever its own spec says.
  void SetUnderline(bool on) override {
    state_.font.underline = on;
    Record(SurfaceCall::Font);
  }
  void SetTextColor(TColor color) override {
    // The state is changed before Record, so the entry shows the new colour in textColor as well
    // as in color. The other setters follow the same order.
    state_.textColor = color;
    Record(SurfaceCall::TextColor).color = color;
  }
  void SetBkColor(TColor color) override {
    state_.bkColor = color;
    Record(SurfaceCall::BkColor).color = color;
  }
  void TextOutOpaque(int x, int y, const plat::TRect &clip, std::string_view sjis) override {
    auto &c = Record(SurfaceCall::TextOpaque);
    c.x = x, c.y = y, c.rect = clip, c.text = sjis, c.color = state_.textColor;
  }
  // There is no clip here, so rect stays at its default and must not be used to judge where the
  // text landed.
  void TextOutTransparent(int x, int y, std::string_view sjis) override {
    auto &c = Record(SurfaceCall::TextTransparent);
    c.x = x, c.y = y, c.text = sjis, c.color = state_.textColor;
  }
  void FillRect(const plat::TRect &rect, TColor color) override {
    auto &c = Record(SurfaceCall::Fill);
    c.rect = rect, c.color = color;
  }
  void FrameRect(const plat::TRect &rect, TColor color) override {
    auto &c = Record(SurfaceCall::Frame);
    c.rect = rect, c.color = color;
  }
  void SetPen(TColor color, int width, plat::PenMode mode) override {
    state_.penColor = color, state_.penWidth = width, state_.penMode = mode;
    Record(SurfaceCall::Pen).color = color;
  }
  // Remembers the point because LineTo receives only an end.
  void MoveTo(int x, int y) override {
    penX_ = x, penY_ = y;
    auto &c = Record(SurfaceCall::Move);
    c.x = x, c.y = y;
  }
  // The end becomes the start of the next line. MoveTo(0, 0), LineTo(10, 0), LineTo(10, 5) records
  // lines from 0,0 to 10,0 and from 10,0 to 10,5.
  void LineTo(int x, int y) override {
    auto &c = Record(SurfaceCall::Line);
    c.x = penX_, c.y = penY_, c.x2 = x, c.y2 = y, c.color = state_.penColor;
    penX_ = x, penY_ = y;
  }
  // Brings its own colour and both ends, so it leaves pen and pen position alone. LinesIn does not
  // return it; use DottedLines.
  void DottedLine(int x1, int y1, int x2, int y2, TColor color) override {
    auto &c = Record(SurfaceCall::Dotted);
    c.x = x1, c.y = y1, c.x2 = x2, c.y2 = y2, c.color = color;
  }
  void ScrollRect(const plat::TRect &rect, int dx, int dy) override {
    auto &c = Record(SurfaceCall::Scroll);
    c.rect = rect, c.x = dx, c.y = dy;
  }

private:
  // The reference points into calls and holds only until the next entry is added, so callers fill
  // it in at once.
  SurfaceCall &Record(SurfaceCall::Kind kind) {
    // Only the font, colour and pen fields of state_ are ever set, so coordinates, rectangle and
    // text start out at their defaults in each entry.
    SurfaceCall c = state_;
    c.kind = kind;
    calls.push_back(std::move(c));
    return calls.back();
  }

  SurfaceCall state_;
  int penX_ = 0, penY_ = 0;
};
