/*
 * Turns INI text into a flat list of classified lines and back. Parse passes each line to
 * ParseLine, which keeps the raw text beside the trimmed name and value. Read and Write share one
 * lookup, FindSection and then FindKey, in which a section is just the run of lines from its
 * header up to the next one. Text joins the raw texts alone, so trimming for lookups never alters
 * the output.
 */
#include "conf/IniFile.h"

#include "plat/CodePage.h"

#include <stdexcept>

namespace {

std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front()))
    s.remove_prefix(1);
  // Shift-JIS trail bytes start at 0x40, so a space or tab at the back is never half of a
  // character.
  while (!s.empty() && blank(s.back()))
    s.remove_suffix(1);
  return s;
}

char FoldAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names compare without regard to ASCII case; the second byte of a
// double-byte character is compared exactly, as it may be a letter's byte.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folding inside a pair would make 83 41 equal 83 61, two different characters. Testing only
    // `a` is enough, since both names must match byte for byte to get past a pair.
    if (plat::IsSjisLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
      return false;
    }
  }
  return true;
}

void RequireOneLine(std::string_view s) {
  // The explicit length 3 is needed: without it the view would end at the NUL and not search for
  // it.
  if (s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
    throw std::invalid_argument("IniFile.Write: a name or value holds a line break or NUL");
}

} // namespace

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    ini.FLines.push_back(ParseLine(text.substr(start, end - start)));
    // At the end of the text this substr is empty, not out of range, and `start` then moves past
    // the end. For "a\r\nb" the lines start at 0 and 3.
    bool crLf = text.substr(end, 2) == "\r\n";
    start = end + (crLf ? 2 : 1);
  }
  return ini;
}

IniFile::Line IniFile::ParseLine(std::string_view text) {
  Line line{std::string(text), Kind::Other, {}, {}};
  std::string_view trimmed = TrimBlanks(text);
  // A "[" line without "]" stays Other, even when it holds a "=".
  if (trimmed.starts_with('[')) {
    std::size_t close = trimmed.find(']');
    if (close != std::string_view::npos) {
      line.kind = Kind::Section;
      line.name = TrimBlanks(trimmed.substr(1, close - 1));
    }
  } else if (!trimmed.starts_with(';')) {
    // The first "=" splits, so "a=b=c" gives key "a" and value "b=c".
    std::size_t eq = trimmed.find('=');
    if (eq != std::string_view::npos) {
      line.kind = Kind::Entry;
      line.name = TrimBlanks(trimmed.substr(0, eq));
      line.value = TrimBlanks(trimmed.substr(eq + 1));
    }
  }
  return line;
}

std::optional<std::size_t> IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < FLines.size(); ++i)
    if (FLines[i].kind == Kind::Section && SameName(FLines[i].name, section)) return i;
  return std::nullopt;
}

std::size_t IniFile::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < FLines.size() && FLines[i].kind != Kind::Section)
    ++i;
  return i;
}

std::optional<std::size_t> IniFile::FindKey(std::size_t header, std::string_view key) const {
  for (std::size_t i = header + 1, end = SectionEnd(header); i < end; ++i)
    if (FLines[i].kind == Kind::Entry && SameName(FLines[i].name, key)) return i;
  return std::nullopt;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
  std::optional<std::size_t> header = FindSection(section);
  if (!header) return std::nullopt;
  std::optional<std::size_t> line = FindKey(*header, key);
  if (!line) return std::nullopt;
  return FLines[*line].value;
}

void IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  RequireOneLine(section);
  RequireOneLine(key);
  RequireOneLine(value);
  // The new line goes through ParseLine, so Read sees at once what parsing the saved text would
  // give: " x " is read back as "x".
  std::string entryText = std::string(key) + "=" + std::string(value);
  std::optional<std::size_t> header = FindSection(section);
  if (!header) {
    FLines.push_back(ParseLine("[" + std::string(section) + "]"));
    FLines.push_back(ParseLine(entryText));
    return;
  }
  if (std::optional<std::size_t> line = FindKey(*header, key)) {
    FLines[*line] = ParseLine(entryText);
    return;
  }
  // After the section's last key, so that blank lines and comments that
  // separate it from the next section stay where they are.
  std::size_t at = *header + 1;
  // With the header at 0, entries at 1 and 2 and a blank line at 3, `at` becomes 3. A section
  // without entries gets the new line right below its header.
  for (std::size_t i = at, end = SectionEnd(*header); i < end; ++i)
    if (FLines[i].kind == Kind::Entry) at = i + 1;
  FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(at), ParseLine(entryText));
}

std::string IniFile::Text() const {
  std::string text;
  for (const Line &line : FLines) {
    text += line.text;
    text += "\r\n";
  }
  return text;
}
