/*
 * Stacks the dialog downwards from the measured label height and widens it to its longest choice;
 * separately, places the finished box on the screen and corrects an out-of-range default choice.
 */
#include "model/AskLayout.h"

#include <algorithm>

int AskDefaultIndex(int defaultIndex, int itemCount) {
  return (defaultIndex < 1 || defaultIndex > itemCount) ? 1 : defaultIndex;
}

TAskLayout ComputeAskLayout(int textWidth, int labelHeight,
                            const std::vector<int> &itemTextWidths) {
  TAskLayout l;
  const int n = static_cast<int>(itemTextWidths.size());
  l.ClientWidth = std::max(textWidth + 16, 200);
  l.Label = plat::RectFromSize(8, 6, textWidth, labelHeight);
  const int base = labelHeight - 12;
  // Counting at least two rows leaves room for the button: it ends at labelHeight + 44, the client
  // area at labelHeight + 50.
  l.ClientHeight = std::max(n, 2) * 16 + 18 + labelHeight;
  for (int i = 0; i < n; ++i) {
    const int width = itemTextWidths[i] + 20;
    l.Items.push_back(plat::RectFromSize(12, base + 30 + 16 * i, width, 16));
    // The button starts 84 from the right edge, so 116 leaves 20 pixels between it and this
    // choice.
    l.ClientWidth = std::max(l.ClientWidth, width + 116);
  }
  // The line and the button follow the final width.
  l.Bevel = plat::RectFromSize(0, base + 24, l.ClientWidth, 2);
  l.OkButton = plat::RectFromSize(l.ClientWidth - 84, base + 32, 76, 24);
  return l;
}

namespace {

// A start of a box `size` long centred on [from, to), within [least, most).
int CentredWithin(int from, int to, int size, int least, int most) {
  const int centred = from + (to - from - size) / 2;
  // The outer max comes last, so a box larger than the range starts at `least`.
  return std::max(least, std::min(centred, most - size));
}

} // namespace

plat::TPoint AskBoxPlace(const plat::TRect &over, int width, int height,
                         const plat::TRect &screen) {
  const plat::TRect &centre = over.IsEmpty() ? screen : over;
  return {CentredWithin(centre.left, centre.right, width, screen.left, screen.right),
          CentredWithin(centre.top, centre.bottom, height, screen.top, screen.bottom)};
}
