/*
 * Checks the clipboard text conversions and QtClipboard against Qt's application clipboard. Inside
 * the program text is Shift-JIS with CR LF, while other programs exchange Unicode with LF. The
 * fixture therefore writes on one side and reads on the other, and a round trip through
 * QtClipboard must also return the original bytes.
 */
#include "plat/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace plat;

TEST(ClipboardLineBreaks, ToCrLfAndBack) {
  struct Case {
    const char *in, *crlf;
  } cases[] = {{"", ""},
               {"a\nb", "a\r\nb"},
               {"a\rb", "a\r\nb"},
               {"a\r\nb", "a\r\nb"},
               {"\n\n", "\r\n\r\n"},
               {"\r\r\n\n", "\r\n\r\n\r\n"},
               {"end\r", "end\r\n"}};
  for (const Case &c : cases)
    EXPECT_EQ(ToCrLf(c.in), c.crlf) << c.in;
  EXPECT_EQ(CrLfToLf("a\r\nb\r\n"), "a\nb\n");
  // Only the CR LF pair is rewritten; a CR or LF standing alone stays as it is.
  EXPECT_EQ(CrLfToLf("a\rb\n"), "a\rb\n");
}

struct ClipboardFixture : ::testing::Test {
  QClipboard *board = QGuiApplication::clipboard();
  QtClipboard clipboard;
  // The clipboard is shared by the whole application, so text from an earlier test would still be
  // there.
  void SetUp() override { board->clear(); }
};

TEST_F(ClipboardFixture, EmptyClipboardHasNoText) {
  // The preset value shows that a failed read leaves the caller's string alone.
  std::string text = "unchanged";
  EXPECT_FALSE(clipboard.HasText());
  EXPECT_FALSE(clipboard.ReadText(text));
  EXPECT_EQ(text, "unchanged");
}

TEST_F(ClipboardFixture, OtherProgramsSeeUnicodeWithLf) {
  // "日本\r\n語" in Shift-JIS.
  ASSERT_TRUE(clipboard.WriteText("\x93\xfa\x96\x7b\r\n\x8c\xea"));
  EXPECT_EQ(board->text(), QString::fromUtf8("日本\n語"));
}

TEST_F(ClipboardFixture, OwnBytesComeBackExactly) {
  // NEC's "≒" (0x8790) reads as U+2252, which converts back to 0x81E0: only
  // the private format keeps the bytes as they were.
  const std::string bytes = "\x87\x90\r\nx\x82\xa0";
  ASSERT_TRUE(clipboard.WriteText(bytes));
  std::string read;
  EXPECT_TRUE(clipboard.HasText());
  ASSERT_TRUE(clipboard.ReadText(read));
  EXPECT_EQ(read, bytes);
}

TEST_F(ClipboardFixture, TextFromElsewhereGetsShiftJisAndCrLf) {
  // One line break of each style, all read back as CR LF, and a Hangul syllable that Shift-JIS
  // lacks, read back as "?".
  board->setText(QString::fromUtf8("あ\nい\rう\r\n한"));
  std::string read;
  ASSERT_TRUE(clipboard.HasText());
  ASSERT_TRUE(clipboard.ReadText(read));
  EXPECT_EQ(read, "\x82\xa0\r\n\x82\xa2\r\n\x82\xa4\r\n?");
}

TEST_F(ClipboardFixture, TextEndsAtItsFirstNulByte) {
  // The explicit length is needed because a bare literal would already end at the NUL before
  // WriteText saw it.
  ASSERT_TRUE(clipboard.WriteText(std::string("ab\0cd", 5)));
  std::string read;
  ASSERT_TRUE(clipboard.ReadText(read));
  EXPECT_EQ(read, "ab");
  EXPECT_EQ(board->text(), QStringLiteral("ab"));
  board->setText(QString::fromUtf8("x\0y", 3));
  ASSERT_TRUE(clipboard.ReadText(read));
  EXPECT_EQ(read, "x");
}

TEST_F(ClipboardFixture, NonTextDataIsNoText) {
  auto *data = new QMimeData;
  data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
  // The clipboard takes ownership of the data object, so it is not deleted here.
  board->setMimeData(data);
  std::string read;
  EXPECT_FALSE(clipboard.HasText());
  EXPECT_FALSE(clipboard.ReadText(read));
}

TEST(ClipboardText, CharactersShiftJisCannotHoldAreCounted) {
  struct Case {
    QString text;
    std::string sjis;
    int replaced;
  } cases[] = {
      {QString::fromUtf16(u"abc"), "abc", 0},
      // An emoji is one character in two UTF-16 units; é has no CP932 form either.
      {QString::fromUtf16(u"a\U0001F600b"), "a?b", 1},
      {QString::fromUtf16(u"\U0001F600\n\u00E9\U0001F600"), "?\r\n??", 3},
      // After a NUL nothing is pasted, so nothing there is counted.
      {QString::fromUtf16(u"x\0\U0001F600", 4), "x", 0},
  };
  for (const Case &c : cases) {
    // Starting at -1 shows that the count is written even when nothing was replaced.
    int replaced = -1;
    EXPECT_EQ(ClipboardTextToSjis(c.text, &replaced), c.sjis) << c.text.toStdString();
    EXPECT_EQ(replaced, c.replaced) << c.text.toStdString();
  }
}
