// The character at the caret: its codes, its row and cell, whether it is
// machine-dependent, and the texts of the status panel and the command.
#include "model/CaretChar.h"

#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"
#include "jtext/Utf8Text.h"

#include <gtest/gtest.h>

namespace {

TEST(CaretChar, CodesRowCellAndMachineDependence) {
  using D = TMachineDependence;
  const struct {
    const char *bytes;
    int code;
    char32_t unicode;
    int ku, ten;
    D dependence;
    const char *shortText;
  } cases[] = {
      {"a", 0x61, U'a', 0, 0, D::None, "U+0061 61"},
      {"\x82\xA0", 0x82A0, U'あ', 4, 2, D::None, "U+3042 82A0 4区2点"},
      {"\x81\x40", 0x8140, U'\u3000', 1, 1, D::None, "U+3000 8140 1区1点"},
      {"\x88\x9F", 0x889F, U'亜', 16, 1, D::None, "U+4E9C 889F 16区1点"},
      {"\xEA\xA4", 0xEAA4, U'熙', 84, 6, D::None, "U+7199 EAA4 84区6点"},
      {"\xB1", 0xB1, U'ｱ', 0, 0, D::None, "U+FF71 B1"},
      {"\x87\x40", 0x8740, U'①', 13, 1, D::NecSpecial, "U+2460 8740 13区1点 機種依存"},
      {"\xED\x40", 0xED40, U'纊', 89, 1, D::NecIbm, "U+7E8A ED40 89区1点 機種依存"},
      {"\xFA\x40", 0xFA40, U'ⅰ', 115, 1, D::Ibm, "U+2170 FA40 115区1点 機種依存"},
      {"\xFC\x4B", 0xFC4B, U'黑', 119, 12, D::Ibm, "U+9ED1 FC4B 119区12点 機種依存"},
      {"\xF0\x40", 0xF040, U'\uE000', 95, 1, D::UserDefined, "U+E000 F040 95区1点 機種依存"},
      // Row 9 is empty in CP932: no code point.
      {"\x85\x40", 0x8540, 0, 9, 1, D::None, "U+---- 8540 9区1点"},
  };
  for (const auto &c : cases) {
    const TCaretChar got = DescribeSjisChar(c.bytes);
    EXPECT_EQ(got.place, TCharPlace::Char) << c.shortText;
    EXPECT_EQ(got.code, c.code) << c.shortText;
    EXPECT_EQ(got.unicode, c.unicode) << c.shortText;
    EXPECT_EQ(got.ku, c.ku) << c.shortText;
    EXPECT_EQ(got.ten, c.ten) << c.shortText;
    EXPECT_EQ(got.dependence, c.dependence) << c.shortText;
    EXPECT_EQ(CaretCharShort(got), c.shortText);
  }
}

// A document read from UTF-8 writes 0x8160 back as the form its file used.
TEST(CaretChar, APairedCodeIsTheFormTheDocumentWritesBack) {
  TUtf8Pairs pairs;
  EXPECT_EQ(DescribeSjisChar("\x81\x60", &pairs).unicode, U'\uFF5E');
  pairs.Choose(0x8160, U'\u301C');
  EXPECT_EQ(DescribeSjisChar("\x81\x60", &pairs).unicode, U'\u301C');
}

TEST(CaretChar, TheReportNamesTheCharacterItsCodesAndWhatItIs) {
  EXPECT_EQ(CaretCharReport(DescribeSjisChar("\x82\xA0")),
            "文字：あ\r\nUnicode：U+3042\r\nShift-JIS：82A0\r\nJIS区点：4区2点");
  const std::string nec = CaretCharReport(DescribeSjisChar("\x87\x40"));
  EXPECT_NE(nec.find("機種依存文字（NEC特殊文字）"), std::string::npos) << nec;
  EXPECT_NE(CaretCharReport(DescribeSjisChar("\t")).find("文字：（タブ）"), std::string::npos);
  EXPECT_NE(CaretCharReport(DescribeSjisChar("\xB1")).find("半角カタカナ"), std::string::npos);
}

// On the engine: the character under the caret, the one a wrapped row goes
// on with, a line end and the end of the text.
TEST(CaretChar, AtTheCaretOfTheEngine) {
  TNullEditHost host;
  ZIvoVodu ed(host);
  ed.SetClientSize(800, 600);
  ed.SetColumn(10);
  ed.SetWordWrap(true);
  ed.ApplySettings();
  ed.SetText("abcdefgh\x82\xA0"
             "cd\r\nx");
  ASSERT_GE(ed.RowCount(), 3);
  const struct {
    int col, row;
    TCharPlace place;
    int code;
  } cases[] = {
      {0, 0, TCharPlace::Char, 'a'},   {8, 0, TCharPlace::Char, 0x82A0},
      {10, 0, TCharPlace::Char, 'c'}, // the end of the wrapped row: "cd" goes on
      {2, 1, TCharPlace::LineEnd, -1}, {1, 2, TCharPlace::TextEnd, -1},
  };
  for (const auto &c : cases) {
    ed.MoveCaretTo(c.col, c.row, 0);
    const TCaretChar got = CaretChar(ed);
    EXPECT_EQ(got.place, c.place) << c.col << "," << c.row;
    EXPECT_EQ(got.code, c.code) << c.col << "," << c.row;
  }
  EXPECT_EQ(CaretCharShort(CaretChar(ed)), "EOF");
}

} // namespace
