/*
 * Translates settings between their stored form and what a dialog's fields and lists show, without
 * keeping state. Bad numbers are pulled to a bound instead of being rejected. ApplyNotepadMode
 * differs in that it changes a settings record in place.
 */
#include "model/CnfRules.h"

#include <algorithm>
#include <charconv>

std::string ExtFieldFromFileExt(std::string_view fileExt) {
  std::string out;
  out.reserve(fileExt.size());
  for (std::size_t i = 0; i < fileExt.size(); ++i) {
    // A star with no dot after it is kept, so "*.*" shows as "*" and reads back as "*.*".
    if (fileExt[i] == '*' && i + 1 < fileExt.size() && fileExt[i + 1] == '.') {
      ++i;
      continue;
    }
    out.push_back(fileExt[i] == ';' ? ' ' : fileExt[i]);
  }
  return out;
}

std::string FileExtFromExtField(std::string_view field) {
  std::string out = "*.";
  for (char c : field) {
    if (c == ' ')
      out += ";*.";
    else
      out.push_back(c);
  }
  return out;
}

int PullIntoRange(long long value, TCnfRange range) {
  return static_cast<int>(std::clamp<long long>(value, range.Min, range.Max));
}

int NumberFieldValue(std::string_view text, TCnfRange range) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  // from_chars accepts a minus sign but not a plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Tested before overflow, since from_chars passes over all the digits even when they overflow:
  // 99999999999999999999 gives Max, but with a letter after it Min.
  if (text.empty() || end != text.data() + text.size()) return range.Min;
  if (err == std::errc::result_out_of_range) return text.front() == '-' ? range.Min : range.Max;
  return PullIntoRange(value, range);
}

int SnapKakomiInterval(int value) {
  if (value <= 0) return 0;
  if (value < 200) return 200;
  return std::min(value, 1000);
}

int CodeListItem(int setting, int count) {
  const int item = setting - 1;
  return item >= 0 && item < count ? item : -1;
}

int CodeSettingFromItem(int item) {
  return item + 1;
}

void ApplyNotepadMode(TTvlCnf &cnf) {
  cnf.VToolBar = false;
  cnf.ShowLN = false;
  cnf.ShowCN = false;
  cnf.ShowUL = false;
  cnf.ShowCR = false;
  cnf.ShowDS = false;
  cnf.ShowEOF = false;
  cnf.ShowTab = false;
}
