// The zoom of a document window's editor: a view factor on the font the
// settings give it, in steps (Ctrl+plus, Ctrl+minus, Ctrl+0, Ctrl+wheel). The
// line-number pane and the ruler follow the editor's font. Each window has
// its own; a new window starts at 100 %.
#pragma once

#include <span>
#include <string>

class TZoom {
public:
  // The steps, in per cent, smallest first.
  static std::span<const int> Steps();

  int Percent() const { return FPercent; }
  // The character height (pixels) of a font of `basePixels` at this zoom;
  // never below 6 pixels, however small the font.
  int Pixels(int basePixels) const;

  // One step up or down from the present factor, skipping steps that give
  // a font of `basePixels` the height it has now; false, changing nothing,
  // at the end of the steps. Reset goes back to 100 %; false when there.
  bool In(int basePixels);
  bool Out(int basePixels);
  bool Reset();

  // A wheel turned with Ctrl held: fine deltas (touchpads, high-resolution
  // wheels) add up to notches of 120; each notch away from the user zooms
  // in one step, towards the user out. The steps taken.
  int Wheel(int delta, int basePixels);

private:
  int FPercent = 100;
  int FWheelRest = 0;
};

// The text the message strip shows after a change: "表示倍率 125%".
std::string ZoomNotice(int percent);
