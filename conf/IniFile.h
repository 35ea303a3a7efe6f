// A file in the INI line format: "[Section]" lines, each followed by
// "key=value" lines, in Shift-JIS bytes.
//
// The file is kept line by line, so that writing a value changes only that
// value's line and everything else (unknown sections and keys, comments,
// blank lines) stays as it was:
// - a key already in its section is rewritten where it stands;
// - a new key goes after the last key of its section;
// - a new section goes at the end, so a file written from scratch holds its
//   sections in the order of their first write.
//
// Reading follows the usual INI conventions: section and key names compare
// without regard to the case of ASCII letters; spaces and tabs around names
// and values are ignored; the first occurrence of a section, and of a key in
// it, counts; lines starting with ";" are comments; lines before the first
// section header and lines without "=" are kept but never read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
public:
  IniFile() = default;
  // Accepts any bytes; lines end in CR LF, LF or CR.
  static IniFile Parse(std::string_view text);

  // The value of `key` in `section`; nullopt when either is missing.
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  // Sets `key` in `section`, adding either when missing. Names and values
  // must not contain CR, LF or NUL (they would break the line structure):
  // such a call throws std::invalid_argument and changes nothing.
  void Write(std::string_view section, std::string_view key, std::string_view value);

  // The file's text, every line ended by CR LF.
  std::string Text() const;

private:
  enum class Kind { Other, Section, Entry };
  struct Line {
    std::string text; // the line as it stands in the file
    Kind kind = Kind::Other;
    std::string name;  // the section name or the key, trimmed
    std::string value; // an entry's value, trimmed
  };
  static Line ParseLine(std::string_view text);
  std::optional<std::size_t> FindSection(std::string_view section) const;
  // The end of the section whose header is at `header`: the next header or
  // the end of the file.
  std::size_t SectionEnd(std::size_t header) const;
  std::optional<std::size_t> FindKey(std::size_t header, std::string_view key) const;

  std::vector<Line> FLines;
};
