/*
 * Checks how INI text is parsed, looked up, changed and turned back into text, working on byte
 * strings without touching a file. A table of cases drives the lookups, while the write tests
 * start from an empty or parsed object, apply some writes and compare the whole text. Text() ends
 * its lines with CR LF whatever line ends were parsed, and lines that no write concerns keep their
 * content and place.
 */
#include "conf/IniFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

// An unset value means that the key is not found, which differs from a key that is there with an
// empty value.
struct ReadCase {
  const char *what;
  std::string file;
  const char *section;
  const char *key;
  std::optional<std::string> value;
};

// googletest finds this by argument type and prints the description instead of dumping the
// struct's bytes.
void PrintTo(const ReadCase &c, std::ostream *os) {
  *os << c.what;
}

class IniRead : public testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsTheValue) {
  const ReadCase &c = GetParam();
  EXPECT_EQ(IniFile::Parse(c.file).Read(c.section, c.key), c.value);
}

// The text sets several traps: a key before the first section, a commented key, a line without
// "=", a second Width that must lose to the first, and a second section differing from the first
// just in case, whose keys are not read.
const std::string Sample = "top=0\r\n"
                           "[Window]\r\n"
                           "Width=640\r\n"
                           "  Height \t=\t 480  \r\n"
                           "; Column=1\r\n"
                           "Path=a=b\r\n"
                           "Empty=\r\n"
                           "no equals sign\r\n"
                           "Width=999\r\n"
                           "[Edit]\r\n"
                           "Column=60\r\n"
                           "[window]\r\n"
                           "Extra=7\r\n";

// Test names may hold only letters, digits and underscores, so the cases are numbered and the
// description appears in the output through PrintTo. A header without its closing bracket opens no
// section, so the key below it is not found in S.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    testing::Values(ReadCase{"plain key", Sample, "Window", "Width", "640"},
                    ReadCase{"names ignore ASCII case", Sample, "WINDOW", "width", "640"},
                    ReadCase{"blanks around name and value", Sample, "Window", "Height", "480"},
                    ReadCase{"value keeps later equals signs", Sample, "Window", "Path", "a=b"},
                    ReadCase{"empty value", Sample, "Window", "Empty", ""},
                    ReadCase{"comment is no key", Sample, "Window", "; Column", std::nullopt},
                    ReadCase{"key of another section", Sample, "Window", "Column", std::nullopt},
                    ReadCase{"key before any section", Sample, "", "top", std::nullopt},
                    ReadCase{"second section of the same name unread", Sample, "Window", "Extra",
                             std::nullopt},
                    ReadCase{"missing section", Sample, "Code", "DefJCT", std::nullopt},
                    ReadCase{"LF line ends", "[S]\nk=v\nj=w\n", "S", "j", "w"},
                    ReadCase{"CR line ends", "[S]\rk=v\rj=w", "S", "j", "w"},
                    ReadCase{"blank lines between", "[S]\n\n\r\n\nk=v", "S", "k", "v"},
                    ReadCase{"header without closing bracket", "[S\nk=v", "S", "k", std::nullopt},
                    ReadCase{"blanks inside brackets", " [ S ] \nk=v", "S", "k", "v"},
                    // ア (0x83 0x41) and チ (0x83 0x61) differ only in the case of their
                    // second byte read as ASCII.
                    ReadCase{"double-byte names compare exactly", "[S]\n\x83\x41=1", "S",
                             "\x83\x61", std::nullopt},
                    ReadCase{"double-byte names match", "[S]\n\x83\x41=1", "S", "\x83\x41", "1"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST(IniWrite, FromScratchSectionsFollowTheOrderOfFirstWrite) {
  IniFile ini;
  ini.Write("B", "x", "1");
  ini.Write("A", "y", "2");
  // B already exists, so z joins it in front of [A]; the second write of y then replaces 2 by 4 in
  // place.
  ini.Write("B", "z", "3");
  ini.Write("A", "y", "4");
  EXPECT_EQ(ini.Text(), "[B]\r\nx=1\r\nz=3\r\n[A]\r\ny=4\r\n");
}

TEST(IniWrite, KeepsEverythingItDoesNotWrite) {
  IniFile ini = IniFile::Parse("; my settings\n"
                               "[Window]\n"
                               "  Width = 100 ; old\n"
                               "Unknown=keep me\n"
                               "\n"
                               "; about the next section\n"
                               "[Mine]\n"
                               "foo=bar\n");
  // The section is matched without regard to case. The whole line is replaced, so its indentation
  // and the trailing "; old" go, and the header keeps its spelling.
  ini.Write("window", "Width", "768");
  // A new key goes after the section's last key and before the blank line, so the comment about
  // the next section stays next to [Mine].
  ini.Write("Window", "Height", "480");
  ini.Write("Mine", "baz", "1");
  // An unknown section is added at the end of the text.
  ini.Write("Edit", "Column", "90");
  EXPECT_EQ(ini.Text(), "; my settings\r\n"
                        "[Window]\r\n"
                        "Width=768\r\n"
                        "Unknown=keep me\r\n"
                        "Height=480\r\n"
                        "\r\n"
                        "; about the next section\r\n"
                        "[Mine]\r\n"
                        "foo=bar\r\n"
                        "baz=1\r\n"
                        "[Edit]\r\n"
                        "Column=90\r\n");
}

TEST(IniWrite, NewKeyInAnEmptySectionFollowsItsHeader) {
  IniFile ini = IniFile::Parse("[A]\n[B]\nk=1\n");
  // A has no keys to follow, so the new line must go directly under its header and not into B.
  ini.Write("A", "n", "2");
  EXPECT_EQ(ini.Text(), "[A]\r\nn=2\r\n[B]\r\nk=1\r\n");
}

TEST(IniWrite, WrittenValuesReadBack) {
  IniFile ini;
  ini.Write("S", "k", "  padded  ");
  // The second bytes, 0x56 and 0x4B, are ASCII letters when read alone; the value must come back
  // byte for byte.
  ini.Write("S", "sjis", "\x90\x56\x8B\x4B");
  IniFile again = IniFile::Parse(ini.Text());
  EXPECT_EQ(again.Read("S", "k"), "padded"); // blanks around a value never count
  EXPECT_EQ(again.Read("S", "sjis"), "\x90\x56\x8B\x4B");
}

TEST(IniWrite, RefusesLineBreaksAndNulThatWouldAddLines) {
  IniFile ini = IniFile::Parse("[S]\nk=1\n");
  const std::string before = ini.Text();
  // Written as it is, this value would end its line and open a section of its own, so Write throws
  // instead. Names of keys and sections are held to the same rule.
  EXPECT_THROW(ini.Write("S", "k", "1\r\n[Edit]\r\nColumn=5"), std::invalid_argument);
  EXPECT_THROW(ini.Write("S", "a\nb", "1"), std::invalid_argument);
  EXPECT_THROW(ini.Write("S\r", "k", "1"), std::invalid_argument);
  // The length of 3 keeps the NUL in the string; without it the value would be just "a", which is
  // allowed.
  EXPECT_THROW(ini.Write("S", "k", std::string("a\0b", 3)), std::invalid_argument);
  // A refused write must leave no partial change behind.
  EXPECT_EQ(ini.Text(), before);
}

TEST(IniParse, AnyBytesParse) {
  std::string bytes;
  for (int i = 0; i < 256; ++i)
    bytes += static_cast<char>(i);
  // The 256 byte values stand once as plain text and once between brackets, so NUL, line ends,
  // brackets and "=" turn up in odd places. Parsing must not throw, and a later lookup simply
  // finds nothing.
  IniFile ini = IniFile::Parse(bytes + "[" + bytes + "]" + "\n=\n");
  EXPECT_EQ(ini.Read("S", "k"), std::nullopt);
  EXPECT_NE(ini.Text().size(), 0u);
}

} // namespace
