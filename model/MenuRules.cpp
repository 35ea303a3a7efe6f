/*
 * Computes sizes, rectangles, texts and colours for menu items from plain records, without drawing
 * anything. MenuItemKind sorts an item into separator, path, caption or ordinary, and the
 * measuring, layout, text and background rules branch on its answer. MeasureMenuItem and
 * LayoutMenuItem both reckon with the widths of bar, cell and path, so a change to one usually
 * needs its counterpart in the other. Positions are indexes into the full item list, hidden items
 * included.
 */
#include "model/MenuRules.h"

#include <algorithm>
#include <cstdio>

namespace {

// Byte length of the UTF-8 sequence that starts with `lead`.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A stray continuation byte or an invalid lead counts as one byte, so the scan in CharStarts
  // moves on whatever the input.
  return 1;
}

// Start offsets of the characters of s.
std::vector<std::size_t> CharStarts(const std::string &s) {
  // Each offset is a place where the text can be cut without splitting a character: "aéb" gives 0,
  // 1 and 3.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < s.size(); i += Utf8Length(static_cast<unsigned char>(s[i])))
    starts.push_back(i);
  return starts;
}

void ReplaceFirst(std::string &s, const std::string &from, const std::string &to) {
  const std::size_t at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), to);
}

} // namespace

bool IsPathCaption(const std::string &caption) {
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      ++i; // "&&" is a literal "&"; "&x" makes x the hotkey, which names no folder
      continue;
    }
    if (caption[i] == '/' || caption[i] == '\\') return true;
  }
  return false;
}

TMenuItemKind MenuItemKind(const TMenuItemInfo &item) {
  // The order of the tests decides: a slash in the caption makes a path only if the item has no
  // shortcut, and a path stays a path even if its name contains "Caption".
  if (item.IsSeparator) return TMenuItemKind::Separator;
  if (item.ShortcutText.empty() && IsPathCaption(item.Caption)) return TMenuItemKind::Path;
  if (item.Name.find("Caption") != std::string::npos) return TMenuItemKind::Caption;
  return TMenuItemKind::Ordinary;
}

TItemSize MenuCellSize(bool hasImages, int imageWidth, int imageHeight) {
  if (!hasImages) return {12, 12};
  return {imageWidth + 2, imageHeight + 2};
}

bool InFirstColumn(const std::vector<TMenuItemInfo> &items, std::size_t index) {
  // The item's own break counts as well, so an item that starts the second column is already
  // outside the first.
  for (std::size_t i = 0; i <= index && i < items.size(); ++i)
    if (items[i].BreakBefore) return false;
  return true;
}

int MenuItemHeight(const TMenuItemInfo &item, const TMenuMetrics &m, const TMenuTextMeasure &text) {
  if (item.IsSeparator) return m.SeparatorHeight;
  // The text gets 4 pixels of air: a text 15 high gives 19, while one 6 high is raised to a
  // CellHeight of 12.
  return std::max(m.CellHeight, text.TextHeight(item.Caption) + 4);
}

int ColumnHeight(const std::vector<TMenuItemInfo> &items, const TMenuMetrics &m,
                 const TMenuTextMeasure &text) {
  int height = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A break on item 0 opens the first column rather than ending it. A hidden item adds no
    // height, yet its break still ends the column.
    if (i > 0 && items[i].BreakBefore) break;
    if (items[i].Visible) height += MenuItemHeight(items[i], m, text);
  }
  return height;
}

bool DrawsSideBar(const std::vector<TMenuItemInfo> &items, std::size_t index, const TMenuMetrics &m,
                  bool firstLevel) {
  // Item 0 is the one that paints the bar for the whole column, so when it is hidden no item
  // reserves room for a bar.
  return m.BarEnabled && !items.empty() && items[0].Visible && InFirstColumn(items, index) &&
         (!m.BarTopOnly || firstLevel);
}

TItemSize MeasureMenuItem(const std::vector<TMenuItemInfo> &items, std::size_t index,
                          const TMenuMetrics &m, const TMenuTextMeasure &text) {
  // The index is not checked; it must lie within items.
  const TMenuItemInfo &item = items[index];
  int width;
  if (!item.ShortcutText.empty())
    width = text.TextWidth(item.Caption + "\t" + item.ShortcutText);
  else if (MenuItemKind(item) == TMenuItemKind::Path && m.PathLength != 0)
    width = m.PathLength;
  else
    width = text.TextWidth(item.Caption + "   ");
  // With a PathLength of 200, a CellWidth of 12 and a BarWidth of 24, a path item in the first
  // column comes to 236.
  width += m.CellWidth;
  // TopOnly is not asked here: with it, submenu items are wider than drawn.
  if (m.BarEnabled && InFirstColumn(items, index) && items[0].Visible) width += m.BarWidth;
  return {width, MenuItemHeight(item, m, text)};
}

TItemLayout LayoutMenuItem(const std::vector<TMenuItemInfo> &items, std::size_t index,
                           const plat::TRect &itemRect, const TMenuMetrics &m, bool firstLevel,
                           int columnHeight) {
  TItemLayout l;
  // r is what remains of the item as parts are taken off its left. For an item from 0 to 200 with
  // a bar of 24 and a cell of 12, the bar takes 0 to 24, the cell 24 to 36, the shortcut area 36
  // to 190 and the text 37 to 190.
  plat::TRect r = itemRect;
  if (DrawsSideBar(items, index, m, firstLevel)) {
    l.PaintsBar = index == 0;
    // The bar is as high as the column, not the item, because item 0 paints it once for all the
    // items below. The others only move their left edge past it.
    l.Bar = {r.left, r.top, r.left + m.BarWidth, r.top + columnHeight};
    r.left += m.BarWidth;
  }
  l.Background = r;
  l.Cell = {r.left, r.top, r.left + m.CellWidth, r.bottom};
  if (items[index].IsSeparator) {
    l.Separator = {r.left + 5, r.top, r.right - 5, r.bottom};
    // Text and Shortcut keep their default rectangles for a separator.
    return l;
  }
  r.right -= 10;
  r.left = l.Cell.right;
  l.Shortcut = r;
  l.Text = {r.left + 1, r.top, r.right, r.bottom};
  // Without a path length the path was measured as a caption and keeps the
  // item's width; a width of 0 would leave it invisible.
  if (MenuItemKind(items[index]) == TMenuItemKind::Path && m.PathLength != 0)
    l.Text.right = l.Text.left + m.PathLength;
  return l;
}

std::string StripHotkey(const std::string &caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // The character after a marker is copied unseen, so "&&" gives one "&". A marker at the very
    // end has nothing to mark and is kept.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

std::string ShortCutToText(const std::string &keyName, bool shift, bool ctrl, bool alt) {
  // Without a key the modifiers are dropped too, since an empty text is how the other rules
  // recognise an item without a shortcut.
  if (keyName.empty()) return {};
  std::string text;
  if (shift) text += "Shift+";
  if (ctrl) text += "Ctrl+";
  if (alt) text += "Alt+";
  return text + keyName;
}

std::string ShortcutDisplayText(const std::string &shortCutText) {
  std::string s = shortCutText;
  ReplaceFirst(s, "Up", "↑");
  ReplaceFirst(s, "Left", "←");
  ReplaceFirst(s, "Down", "↓");
  ReplaceFirst(s, "Right", "→");
  return s + " ";
}

std::string MenuCaptionText(const std::vector<TMenuItemInfo> &items, std::size_t index) {
  const TMenuItemInfo &item = items[index];
  if (MenuItemKind(item) != TMenuItemKind::Path) return item.Caption;
  // Room for the longest 64-bit number: 20 digits, "). " and the closing zero make 24.
  char number[24];
  std::snprintf(number, sizeof number, "%zu). ", index + 1);
  return number + item.Caption;
}

std::string ElidePath(const std::string &text, int maxWidth, const TMenuTextMeasure &measure) {
  // For "C:/docs/a.txt" the tail is "/a.txt" and the head "C:/docs". The head loses one character
  // per round, giving "C:/doc.../a.txt", then "C:/do.../a.txt", until the text fits.
  if (measure.TextWidth(text) <= maxWidth) return text;
  static const std::string kDots = "...";
  const std::size_t cut = text.find_last_of("/\\");
  // Keep the last part with its separator; shorten what comes before it.
  const std::string tail = cut == std::string::npos ? std::string() : text.substr(cut);
  // A text without a separator is all head, so it is shortened from its end and the dots come
  // last.
  std::string head = cut == std::string::npos ? text : text.substr(0, cut);
  std::vector<std::size_t> starts = CharStarts(head);
  while (!starts.empty()) {
    head.resize(starts.back());
    starts.pop_back();
    if (measure.TextWidth(head + kDots + tail) <= maxWidth) return head + kDots + tail;
  }
  // Even the last part alone is too long: cut its end as well.
  std::string rest = kDots + tail;
  std::vector<std::size_t> restStarts = CharStarts(rest);
  // The dots themselves are never cut, so the result can still be wider than maxWidth when even
  // "..." does not fit.
  while (restStarts.size() > kDots.size() && measure.TextWidth(rest) > maxWidth) {
    rest.resize(restStarts.back());
    restStarts.pop_back();
  }
  return rest;
}

TItemBackground MenuItemBackground(const TMenuItemInfo &item, bool selected,
                                   const TMenuColor &background, const TMenuColor &selectBackground,
                                   const TMenuSelection &selectStyle) {
  TItemBackground b;
  const TMenuColor &colors = selected ? selectBackground : background;
  // Caption items leave here, before the frame is considered, so a selected one differs only by
  // the colours of its set.
  if (MenuItemKind(item) == TMenuItemKind::Caption) {
    b.How = TItemBackground::OutlinedRect;
    b.Color1 = colors.CaptionColor;
    b.Color2 = colors.CaptionBorderColor;
    return b;
  }
  if (colors.EnabledGradation) {
    b.How = TItemBackground::Gradient;
    b.Color1 = colors.StartColor;
    b.Color2 = colors.EndColor;
  } else {
    b.How = TItemBackground::Fill;
    // Without gradation the system menu colours are used, and StartColor and EndColor have no
    // effect.
    b.Color1 = b.Color2 = selected ? clMenuHighlight : clMenu;
  }
  if (selected && selectStyle.DrawRect == rtRect) {
    b.Frame = true;
    b.FrameColor = selectStyle.DrawRectColor;
  }
  return b;
}

unsigned MenuCaptionStyles(const TMenuItemInfo &item, bool selected,
                           const TMenuSelection &selectStyle) {
  unsigned styles = selected ? selectStyle.Styles : 0;
  if (item.Default) styles |= fsBold;
  return styles;
}

TColor MenuTextColor(const TMenuItemInfo &item) {
  return item.Enabled || MenuItemKind(item) == TMenuItemKind::Caption ? clMenuText : clGrayText;
}
