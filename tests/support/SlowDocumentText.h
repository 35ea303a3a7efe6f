// The text the row store gives a file's bytes, by its rules one byte at a
// time: the plain reading the fast readers are checked against.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The rows SetText cuts `text` into: each runs through its first CR or NUL
// and the byte after it (a NUL past the end).
inline std::vector<std::string> SlowRows(std::string_view text) {
  std::vector<std::string> rows;
  std::size_t p = 0;
  while (p < text.size()) {
    std::string row;
    while (p < text.size() && text[p] != '\r' && text[p] != '\0')
      row += text[p++];
    if (p < text.size()) {
      row += text[p];
      row += p + 1 < text.size() ? text[p + 1] : '\0';
      p += 2;
    }
    rows.push_back(row);
  }
  return rows;
}

// The text the row store gives a file of these bytes. A CR LF file becomes
// rows of its bytes and one appended NUL, the last row ending in the NUL NUL
// marker (a row of its own where needed), and the text is the rows without
// that marker. Any other file keeps its bytes but NUL, its line-break byte
// (LF, else CR) made CR LF.
inline std::string SlowDocumentText(std::string_view file) {
  if (file.empty()) return {};
  const std::size_t first = file.find_first_of("\r\n");
  const bool crLf = first != std::string_view::npos && file[first] == '\r' &&
                    first + 1 < file.size() && file[first + 1] == '\n';
  std::string text;
  if (crLf) {
    const std::string marker(2, '\0');
    std::vector<std::string> rows = SlowRows(std::string(file) + '\0');
    if (!rows.back().ends_with(marker)) rows.push_back(marker);
    for (const std::string &row : rows)
      text += row;
    text.resize(text.size() - 2);
    return text;
  }
  const char lineBreak = first != std::string_view::npos && file[first] == '\n' ? '\n' : '\r';
  for (char c : file) {
    if (c == lineBreak)
      text += "\r\n";
    else if (c != '\0')
      text += c;
  }
  return text;
}
