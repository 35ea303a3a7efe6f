// The status bar's caret panel of a document: the caret as logical line and
// column, what saving writes, and the character there as the document
// writes it back.
#include "DocumentFixture.h"

#include "model/CaretPanel.h"

namespace {

TEST_F(DocumentTest, TheCaretPanelSaysWhereWhatCodeAndWhichCharacter) {
  const struct {
    const char *name;
    std::string bytes;
    const char *text;
  } cases[] = {
      {"EUC-JP, LF", EucJp + "\n", "1行 1列　EUC-JP　LF　U+65E5 93FA 38区92点"},
      {"JIS shown as it is", Jis, "1行 1列　未変換　CR LF　U+001B 1B"},
      // WAVE DASH in the file: 0x8160 stands for the form written back.
      {"UTF-8 with a WAVE DASH", "\xE3\x80\x9C\r\n", "1行 1列　UTF-8　CR LF　U+301C 8160 1区33点"},
      {"an empty file", "", "1行 1列　Shift-JIS　CR LF　EOF"},
  };
  for (const auto &c : cases) {
    Told.clear();
    Loaded("panel.txt", c.bytes);
    EXPECT_EQ(CaretPanelText(*Doc), c.text) << c.name;
  }
}

TEST_F(DocumentTest, TheCaretIsALogicalLineAndAByteColumn) {
  Ed.SetColumn(10);
  Ed.SetWordWrap(true);
  Ed.SetText("0123456789abc\r\nx");
  Ed.MoveCaretTo(2, 1, 0); // the wrapped row of line 1
  EXPECT_EQ(CaretPanelText(*Doc).substr(0, 10), "1行 13列");
  EXPECT_EQ(SaveCodeName(jciDefault, false), "Shift-JIS");
  EXPECT_EQ(SaveCodeName(jciJis, false), "JIS");
  EXPECT_EQ(LineBreakName(rciDefault), "CR LF");
  EXPECT_EQ(LineBreakName(rciCr), "CR");
}

} // namespace
