#include "model/MessageWrap.h"

#include <algorithm>
#include <vector>

namespace {

struct Char {
  std::size_t at = 0;
  std::size_t size = 1;
  char32_t code = 0;
  int columns = 1;
};

// The length of the UTF-8 sequence `lead` starts and the bits it carries;
// 0 for a byte that starts none.
int SequenceLength(unsigned char lead, char32_t &bits) {
  if (lead < 0x80) return bits = lead, 1;
  if (lead >= 0xC2 && lead <= 0xDF) return bits = lead & 0x1F, 2;
  if (lead >= 0xE0 && lead <= 0xEF) return bits = lead & 0x0F, 3;
  if (lead >= 0xF0 && lead <= 0xF4) return bits = lead & 0x07, 4;
  return 0;
}

// The characters of `line`; a byte that is not part of a well-formed
// sequence is a character of its own, one column wide.
std::vector<Char> Chars(std::string_view line) {
  std::vector<Char> chars;
  for (std::size_t i = 0; i < line.size();) {
    Char c{i, 1, static_cast<unsigned char>(line[i]), 1};
    char32_t bits = 0;
    const int n = SequenceLength(static_cast<unsigned char>(line[i]), bits);
    bool whole = n > 0 && i + static_cast<std::size_t>(n) <= line.size();
    for (int k = 1; whole && k < n; ++k) {
      const auto b = static_cast<unsigned char>(line[i + static_cast<std::size_t>(k)]);
      whole = (b & 0xC0) == 0x80;
      bits = (bits << 6) | (b & 0x3F);
    }
    if (whole) {
      c.size = static_cast<std::size_t>(n);
      c.code = bits;
      c.columns = MessageColumns(bits);
    }
    chars.push_back(c);
    i += c.size;
  }
  return chars;
}

// Marks a line should not start with.
bool Closing(char32_t c) {
  static constexpr std::u32string_view marks = U"、。，．・：；？！）］｝」』】〕〉》ー々ゝゞヽヾ";
  return marks.find(c) != std::u32string_view::npos;
}

// Marks a line should not end with.
bool Opening(char32_t c) {
  static constexpr std::u32string_view marks = U"（「『【〔〈《［｛";
  return marks.find(c) != std::u32string_view::npos;
}

bool BreakAfter(const Char &c) {
  return c.code == U'/' || c.code == U' ' || c.columns == 2;
}

// Where the line from `start` ends: the characters [start, end).
std::size_t LineEnd(const std::vector<Char> &chars, std::size_t start, int maxColumns) {
  int columns = 0;
  std::size_t end = start;
  while (end < chars.size() && columns + chars[end].columns <= maxColumns)
    columns += chars[end++].columns;
  if (end == chars.size()) return end;
  // A break after a slash, a space or a wide character, if it leaves the
  // line at least half full.
  for (std::size_t i = end; i > start && columns * 2 >= maxColumns; --i) {
    if (BreakAfter(chars[i - 1])) {
      end = i;
      break;
    }
    columns -= chars[i - 1].columns;
  }
  end = std::max(end, start + 1);
  for (int moved = 0; end > start + 1 && Opening(chars[end - 1].code) && moved < 2; ++moved)
    --end;
  while (end < chars.size() && chars[end].code == U' ')
    ++end; // blanks end the line before, unseen
  for (int pulled = 0; end < chars.size() && Closing(chars[end].code) && pulled < 2; ++pulled)
    ++end;
  return end;
}

void WrapLine(std::string_view line, int maxColumns, std::string_view separator, std::string &out) {
  const std::vector<Char> chars = Chars(line);
  for (std::size_t start = 0; start < chars.size();) {
    const std::size_t end = LineEnd(chars, start, maxColumns);
    const std::size_t from = chars[start].at;
    const std::size_t to = end < chars.size() ? chars[end].at : line.size();
    out.append(line.substr(from, to - from));
    if (end < chars.size()) out.append(separator);
    start = end;
  }
}

} // namespace

int MessageColumns(char32_t c) {
  const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
                    (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
                    (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                    (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                    (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                    (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
  return wide ? 2 : 1;
}

std::string WrapMessageText(std::string_view text, int maxColumns) {
  maxColumns = std::max(maxColumns, 8);
  const std::string_view separator =
      text.find("\r\n") != std::string_view::npos ? std::string_view("\r\n") : "\n";
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t lf = text.find('\n', at);
    if (lf == std::string_view::npos) lf = text.size();
    std::size_t end = lf;
    if (end > at && text[end - 1] == '\r') --end;
    WrapLine(text.substr(at, end - at), maxColumns, separator, out);
    out.append(text.substr(end, std::min(lf + 1, text.size()) - end));
    at = lf + 1;
  }
  return out;
}
