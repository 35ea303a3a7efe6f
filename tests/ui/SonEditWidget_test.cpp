/*
 * Drives a shown TSonEditWidget with synthetic key, mouse, wheel, scroll bar and input method
 * events and checks what arrives in the ZIvoVodu engine behind it: text, caret, selection and top
 * row. Painting is checked by counting colours in grabbed images. Expected positions are mostly
 * worked out from the engine's own margins, pitch and text widths, so they follow the font in use.
 * Engine text is Shift-JIS bytes while Qt's side is Unicode, so a comparison has to use the form
 * of the side it reads.
 */
#include "ui/SonEditWidget.h"

#include "plat/qt/QtClipboard.h"
#include "plat/qt/QtSurface.h"
#include "ui/DialogSeam.h"
#include "ui/SonEditCursors.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextCharFormat>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Shift-JIS texts of the tests.
const std::string kNihon = "\x93\xfa\x96\x7b";       // 日本
// Two bytes a character, so this is six columns wide wherever the engine counts columns in bytes.
const std::string kAiu = "\x82\xa0\x82\xa2\x82\xa4"; // あいう

// Shows the editor as a window of its own and gives it the keyboard before each test body. A
// failed ASSERT in SetUp keeps the body from running, so tests may take the focus for granted.
struct SonEditWidgetTest : ::testing::Test {
  TSonEditWidget w;

  void SetUp() override {
    // Set before the window shows, so that tests reading the caret's pixels do not depend on the
    // moment of the grab.
    w.SetCaretBlinkInterval(0);
    w.resize(480, 320);
    w.show();
    // Exposure and focus come from the window system some time after the calls, so both are waited
    // for rather than read at once.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    w.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.hasFocus(); }));
    // The clipboard outlives a single test; text left by an earlier one must not reach a paste
    // here.
    QGuiApplication::clipboard()->clear();
  }

  ZIvoVodu &ed() { return w.Edit(); }
  QWidget *vp() { return w.viewport(); }
  // Viewport y of a row's upper edge, counted from the first visible row. With TopRow 0, row 1
  // lies one LinePitch below the top margin; after scrolling, the same row gives a smaller value,
  // so call it after the scroll and not before.
  int RowTop(int row) const {
    return w.Edit().TopMargin() + (row - w.Edit().TopRow()) * w.Edit().LinePitch();
  }
  // Every line ends in CR LF, the last one included.
  std::string Lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
      text += "line " + std::to_string(i) + "\r\n";
    return text;
  }
  // Sends one input method step. The cursor attribute stands at the end of the preedit, and its
  // length of 1 makes it visible. An empty preedit with a commit string is how a composition ends
  // with a result; an empty commit is left out of the event.
  void SendIm(const QString &preedit, const QString &commit = {}) {
    QList<QInputMethodEvent::Attribute> attrs;
    attrs << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, preedit.size(), 1);
    QInputMethodEvent event(preedit, attrs);
    if (!commit.isEmpty()) event.setCommitString(commit);
    QApplication::sendEvent(&w, &event);
  }
  // The delta is in Qt's wheel units, 120 to a notch, and negative turns scroll down. The pixel
  // delta stays empty, so only the angle can move the view.
  void Wheel(int delta) {
    const QPointF at(50, 50);
    QWheelEvent event(at, w.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp(), &event);
  }
  // `held` is the button state after the event, as Qt reports it: LeftButton for a press, NoButton
  // for the release that ends it. A move has no button of its own, so `button` is NoButton there
  // while `held` still tells of the drag.
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, vp()->mapToGlobal(at), button, held, mods);
    QApplication::sendEvent(vp(), &event);
  }
};

// Counts exact matches only, so the blended edge pixels of glyphs are left out. The area is
// clipped to the image first: parts outside count as nothing, and an area wholly outside gives 0.
// Callers that subtract the result from the full area must make sure the image covers it.
int CountColour(const QImage &image, QRect area, QColor colour) {
  int n = 0;
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) == colour) ++n;
  return n;
}

} // namespace

// Return leaves the rows "ab" and "cd". Left puts the caret between c and d, the TAB makes "c\td",
// and Home with Backspace removes the row break, which gives "abc\td".
TEST_F(SonEditWidgetTest, TypedKeysReachTheText) {
  QTest::keyClicks(&w, "ab");
  QTest::keyClick(&w, Qt::Key_Return);
  QTest::keyClicks(&w, "cd");
  QTest::keyClick(&w, Qt::Key_Left);
  QTest::keyClick(&w, Qt::Key_Tab); // a TAB in the text, not a focus move
  QTest::keyClick(&w, Qt::Key_Home);
  QTest::keyClick(&w, Qt::Key_Backspace); // joins the rows
  EXPECT_EQ(ed().GetText(), "abc\td");
  EXPECT_TRUE(w.hasFocus());
}

// Needs a form with a second widget that can take the focus, so it does without the fixture. The
// same key is sent twice, and only WantTabs differs between the two.
TEST(SonEditWidgetTabs, TabTypesWithWantTabsAndMovesTheFocusWithout) {
  QWidget form;
  auto *edit = new TSonEditWidget(&form);
  auto *next = new QPushButton(QStringLiteral("next"), &form);
  next->move(0, 300);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.activateWindow();
  edit->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(edit->Edit().GetText(), "\t");
  EXPECT_TRUE(edit->hasFocus());
  // Takes effect on the next key, with no ApplySettings or Recreate in between.
  edit->Edit().WantTabs = false;
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(edit->Edit().GetText(), "\t");
  EXPECT_TRUE(next->hasFocus());
}

TEST_F(SonEditWidgetTest, ControlKeysActInsteadOfTyping) {
  QTest::keyClicks(&w, "xyz");
  QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(ed().Caret().AllSelected);
  QTest::keyClick(&w, Qt::Key_Delete);
  EXPECT_EQ(ed().GetText(), "");
  // One undo brings back the whole deleted selection, and the text shows that none of the control
  // keys typed its letter.
  QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(ed().GetText(), "xyz");
}

TEST_F(SonEditWidgetTest, HeldDownKeyScrollsFasterAfterFourRepeats) {
  ed().SetText(Lines(300));
  // The lowest row the caret can stand on before the view has to scroll. Starting there makes each
  // Down key move TopRow, so the sum at the end counts every press.
  const int margin = ed().RowsPerPage() - ed().PageMarginRows();
  ed().MoveCaretTo(0, margin, 0);
  ASSERT_EQ(ed().TopRow(), 0);
  // X11 auto-repeat: every repeated press comes with a release marked as auto-repeat.
  for (int i = 0; i < 6; ++i) {
    // Only the first press is a fresh one, and only the last release is a real one. A release
    // marked as auto-repeat must not count as the key coming up, or the run of repeats would start
    // over each time.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), i > 0);
    QApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), i < 5);
    QApplication::sendEvent(&w, &release);
  }
  // Six presses: four scroll one row each and two scroll ScrollStep rows. With a ScrollStep of 3
  // that would be 4 + 6 = 10.
  EXPECT_EQ(ed().TopRow(), 4 * 1 + 2 * ed().ScrollStep);
}

TEST_F(SonEditWidgetTest, InputMethodPreeditIsShownThenCommitIsTyped) {
  SendIm(QString::fromUtf8("にほん"));
  EXPECT_TRUE(ed().Composing());
  EXPECT_EQ(w.PreeditText(), QString::fromUtf8("にほん"));
  EXPECT_EQ(ed().GetText(), ""); // not text until committed
  // The preedit is drawn at the caret, over the empty first row.
  const QImage shot = w.viewport()->grab().toImage();
  // Three full-width characters, each two half-width cells wide.
  const QRect atCaret(ed().CaretX(), ed().CaretY(), 3 * ed().CharWidth() * 2, ed().CharHeight());
  // The next check subtracts white pixels from the full area, so a rectangle reaching past the
  // image would pass its missing pixels off as drawn ones.
  EXPECT_GT(shot.width(), atCaret.right());
  EXPECT_GT(atCaret.width() * atCaret.height() - CountColour(shot, atCaret, Qt::white), 30);

  SendIm(QString(), QString::fromUtf8("日本"));
  EXPECT_FALSE(ed().Composing());
  EXPECT_TRUE(w.PreeditText().isEmpty());
  // The commit arrives as Unicode and is stored as Shift-JIS.
  EXPECT_EQ(ed().GetText(), kNihon);
  QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier); // one undo takes the whole result
  EXPECT_EQ(ed().GetText(), "");
}

TEST_F(SonEditWidgetTest, SegmentBeingConvertedIsDrawnInTheInputMethodsFormat) {
  // "私は学生": the input method highlights "私は", the segment it converts.
  QTextCharFormat highlight;
  highlight.setBackground(QColor(0, 0, 160));
  highlight.setForeground(Qt::white);
  const QString preedit = QString::fromUtf8("私は学生");
  QList<QInputMethodEvent::Attribute> attrs;
  // Start 0 and length 2 cover "私は" alone; the other two characters carry no format.
  attrs << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, 2, highlight);
  QInputMethodEvent event(preedit, attrs);
  QApplication::sendEvent(&w, &event);
  const QImage shot = w.viewport()->grab().toImage();
  const int full = QFontMetrics(w.CurrentFont()).horizontalAdvance(QString::fromUtf8("私"));
  // Two characters wide, the highlighted half of the preedit; `rest` is the same rectangle moved
  // on to the plain half.
  const QRect converted(ed().CaretX(), ed().CaretY(), 2 * full, ed().CharHeight());
  const QRect rest = converted.translated(2 * full, 0);
  // The white glyphs take their share of the rectangle, so more than half is asked for and not all
  // of it.
  EXPECT_GT(CountColour(shot, converted, QColor(0, 0, 160)),
            converted.width() * converted.height() / 2);
  EXPECT_EQ(CountColour(shot, rest, QColor(0, 0, 160)), 0);
  EXPECT_GT(rest.width() * rest.height() - CountColour(shot, rest, Qt::white),
            20); // "学生" is drawn
}

// The preedit is dropped and not committed, so the text stays empty.
TEST_F(SonEditWidgetTest, LosingTheFocusEndsAnOpenComposition) {
  SendIm(QString::fromUtf8("にほん"));
  ASSERT_TRUE(ed().Composing());
  w.clearFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.hasFocus(); }));
  EXPECT_FALSE(ed().Composing());
  EXPECT_TRUE(w.PreeditText().isEmpty());
  EXPECT_EQ(ed().GetText(), "");
}

TEST_F(SonEditWidgetTest, CommitReplacesTheSelection) {
  ed().SetText("a" + kAiu + "b");
  // Column 1 to column 7 of row 0: one byte for "a", then the six bytes of kAiu.
  ed().SetSelection(1, 0, 7, 0);
  SendIm(QString(), QString::fromUtf8("日本")); // a commit with no preedit before it
  EXPECT_EQ(ed().GetText(), "a" + kNihon + "b");
  EXPECT_FALSE(ed().Composing());
}

TEST_F(SonEditWidgetTest, InputMethodIsToldTheCaretRectangleAndFont) {
  QTest::keyClicks(&w, "ab");
  const QRect rect = w.inputMethodQuery(Qt::ImCursorRectangle).toRect();
  // The engine counts from the viewport's corner while the input method asks in the widget's
  // coordinates, so the viewport's position is added.
  EXPECT_EQ(rect.topLeft(), w.viewport()->pos() + QPoint(ed().CaretX(), ed().CaretY()));
  EXPECT_EQ(rect.left() - w.viewport()->pos().x(), ed().TextLeft() + w.Metrics().TextWidth("ab"));
  EXPECT_EQ(rect.height(), ed().CharHeight());
  QFont ipa;
  ipa.setFamilies({QStringLiteral("IPAGothic")});
  const QFont font = w.inputMethodQuery(Qt::ImFont).value<QFont>();
  // Compares the families the font system settled on and not the names asked for.
  EXPECT_EQ(QFontInfo(font).family(), QFontInfo(ipa).family());
  EXPECT_TRUE(w.inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST_F(SonEditWidgetTest, FontChangeReachesMeasuringAndTheInputMethod) {
  const plat::TextMetrics &metrics = w.Metrics();
  // 20 points are 20 * 96 / 72 = 26.67 pixels, rounded to 27.
  ed().Font.Size = 20; // 27 pixels at 96 dpi
  ed().ApplySettings();
  EXPECT_EQ(&w.Metrics(), &metrics); // references held by the engine stay valid
  const QFont font = w.inputMethodQuery(Qt::ImFont).value<QFont>();
  EXPECT_EQ(font.pixelSize(), 27);
  EXPECT_EQ(ed().CharHeight(), QFontMetrics(font).height());
  EXPECT_EQ(ed().CharWidth(), w.Metrics().TextWidth("a"));
  // Four half-width letters are as wide as two kanji, also at an odd size,
  // where the glyphs (13.5 pixels) stand in cells of whole pixels (14) so
  // that columns and the ruler agree.
  EXPECT_EQ(w.Metrics().TextWidth(kNihon), 56);
  // Four cells of 14 pixels; without rounding the cell up, four letters would take 4 * 13.5 = 54.
  EXPECT_EQ(w.Metrics().TextWidth("aaaa"), 56);
  EXPECT_EQ(ed().CharWidth(), 14);
  EXPECT_EQ(w.inputMethodQuery(Qt::ImCursorRectangle).toRect().height(), ed().CharHeight());
}

TEST_F(SonEditWidgetTest, JapaneseTextRoundTripsThroughTheDesktopClipboard) {
  ed().SetText(kNihon + "\r\n" + kAiu);
  QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
  // The CR LF between the rows reads as a plain LF on Qt's side.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("日本\nあいう"));

  // Text another program put there: LF breaks become CR LF rows.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("あいう\n日本"));
  // Emptied first, so that what is compared below can only come from the paste.
  ed().Clear();
  QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(ed().GetText(), kAiu + "\r\n" + kNihon);
  EXPECT_EQ(ed().RowCount(), 2);
}

TEST_F(SonEditWidgetTest, CopyAndPasteWithinTheProgramKeepsEveryByte) {
  // NEC "≒" (0x8790) does not survive the trip through Unicode.
  const std::string bytes = "\x87\x90" + kAiu;
  ed().SetText(bytes);
  QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&w, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(ed().GetText(), "");
  QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
  // Equal bytes show that the paste did not rebuild them from Unicode text.
  EXPECT_EQ(ed().GetText(), bytes);
}

TEST_F(SonEditWidgetTest, RenderedRowsShowEofMarkerAndSelectionColour) {
  const QColor sel(0, 0, 200), teal = plat::ToQColor(ed().CREOFcolor());
  ed().SetSelColor(RGB(0, 0, 200));
  ed().SetText("ab\r\ncd");
  ed().SetSelection(0, 0, 2, 0); // "ab"
  const QImage shot = w.viewport()->grab().toImage();
  const int left = ed().TextLeft(), pitch = ed().LinePitch();
  const int wAB = w.Metrics().TextWidth("ab"), wEof = w.Metrics().TextWidth("[EOF]");

  // The selected span is filled with the selection colour; the rest of row 0
  // past the line-end box is the background.
  const QRect span(left, RowTop(0), wAB, ed().CharHeight());
  // The glyphs of "ab" cover part of the span, so only more than half must have the selection
  // colour.
  EXPECT_GT(CountColour(shot, span, sel), span.width() * span.height() / 2);
  // The 8 pixels step over the line-end box. All 60 pixels after it must be white, so the
  // selection may not run on to the window's edge.
  const QRect afterBox(left + wAB + 8, RowTop(0), 60, pitch);
  EXPECT_EQ(CountColour(shot, afterBox, Qt::white), afterBox.width() * afterBox.height());
  // Row 1 is plain, with "[EOF]" right after its text in the marker colour.
  const QRect row1(0, RowTop(1), shot.width(), pitch);
  EXPECT_EQ(CountColour(shot, row1, sel), 0);
  const QRect eof(left + w.Metrics().TextWidth("cd"), RowTop(1), wEof, ed().CharHeight());
  EXPECT_GT(CountColour(shot, eof, teal), 10);
  // Reaches below the image on purpose; CountColour clips it to everything under row 1.
  EXPECT_EQ(CountColour(shot, QRect(0, RowTop(2), shot.width(), shot.height()), teal), 0);
}

TEST_F(SonEditWidgetTest, CaretBarIsDrawnAtTheCaretAndHiddenWithoutFocus) {
  ed().SetText("abc");
  // With the caret behind the last letter no black glyph lies under the bar, so the black pixels
  // counted are its own.
  QTest::keyClick(&w, Qt::Key_End);
  ASSERT_TRUE(w.CaretShown());
  EXPECT_EQ(w.CaretRect().topLeft(), QPoint(ed().CaretX(), ed().CaretY()));
  const QImage shot = w.viewport()->grab().toImage();
  const QRect bar = w.CaretRect();
  EXPECT_EQ(bar.width(), 2);
  EXPECT_EQ(CountColour(shot, bar, Qt::black), bar.width() * bar.height());
  // Four pixels on is clear of the bar, which is two wide.
  EXPECT_EQ(CountColour(shot, bar.translated(4, 0), Qt::black), 0);

  w.clearFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.hasFocus(); }));
  EXPECT_FALSE(w.CaretShown());
  EXPECT_EQ(CountColour(w.viewport()->grab().toImage(), bar, Qt::black), 0);
}

TEST_F(SonEditWidgetTest, FineWheelStepsAddUpToANotch) {
  ed().SetText(Lines(200));
  // Half a notch, which must be kept for the next event and not scroll by itself.
  Wheel(-60);
  EXPECT_EQ(ed().TopRow(), 0);
  Wheel(-60); // one notch: WheelStep lines down
  EXPECT_EQ(ed().TopRow(), ed().WheelStep);
  // Two notches up from one notch down: the view stops at the first row.
  Wheel(240);
  EXPECT_EQ(ed().TopRow(), 0);
}

TEST_F(SonEditWidgetTest, ScrollBarActionsScrollTheView) {
  ed().SetText(Lines(200));
  QScrollBar *bar = w.verticalScrollBar();
  // The bar's value is the top row itself, so its range ends where the last scroll position does.
  EXPECT_EQ(bar->maximum(), ed().MaxTopRow());
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(ed().TopRow(), 1);
  EXPECT_EQ(bar->value(), 1);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(ed().TopRow(), 1 + ed().RowsPerPage());
  bar->setSliderPosition(50); // thumb dragged
  EXPECT_EQ(ed().TopRow(), 50);
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(ed().TopRow(), ed().MaxTopRow());
  EXPECT_EQ(bar->value(), ed().MaxTopRow());
}

TEST_F(SonEditWidgetTest, HorizontalBarAppearsWithItsPropertyAndScrollsSideways) {
  EXPECT_FALSE(w.horizontalScrollBar()->isVisible());
  // Setting the property alone shows no bar; Recreate puts it into effect. Word wrap goes off as
  // well, or the 300 letters would be broken into rows that fit.
  ed().HorzScrollBar = true;
  ed().Recreate();
  ed().SetWordWrap(false);
  ed().SetText(std::string(300, 'x'));
  w.viewport()->grab(); // a paint measures the widest row
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.horizontalScrollBar()->isVisible(); }));
  QScrollBar *bar = w.horizontalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_TRUE(bar->isEnabled());
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(ed().HorzOffset(), ed().HorzStep());
}

// A sideways scroll may move pixels already on the screen and paint only the uncovered strip.
// Comparing the screen with a complete new paint finds any pixel left stale by that.
TEST_F(SonEditWidgetTest, SidewaysScrollOnScreenMatchesAFreshPaint) {
  ed().HorzScrollBar = true;
  ed().Recreate();
  ed().SetWordWrap(false);
  std::string row;
  for (int i = 0; i < 40; ++i)
    row += "w" + std::to_string(i) + kAiu;
  ed().SetText(row + "\r\n" + row);
  QApplication::processEvents();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.horizontalScrollBar()->maximum() > 0; }));
  w.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  ASSERT_GT(ed().HorzOffset(), 0);
  QApplication::processEvents(); // the moved pixels and the uncovered strip reach the screen
  // The screen grab covers the whole window, so the viewport's part is cut out at this offset.
  const QPoint origin = w.viewport()->mapTo(w.window(), QPoint(0, 0));
  const QImage screen = QGuiApplication::primaryScreen()
                            ->grabWindow(w.window()->winId())
                            .toImage()
                            .copy(QRect(origin, w.viewport()->size()))
                            .convertToFormat(QImage::Format_RGB32);
  // Both images are brought to one format so that the comparison is about pixels and not about how
  // they are stored.
  const QImage fresh = w.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(screen.size(), fresh.size());
  EXPECT_TRUE(screen == fresh);
}

TEST_F(SonEditWidgetTest, VerticalBarFollowsItsPropertyWhenTheWindowIsMade) {
  EXPECT_TRUE(w.verticalScrollBar()->isVisible());
  ed().VertScrollBar = false;
  ed().Recreate();
  ed().SetText(Lines(200)); // a range is set, but the bar stays away
  QApplication::processEvents();
  EXPECT_FALSE(w.verticalScrollBar()->isVisible());
  // Without the bar the viewport has the full width of the widget.
  EXPECT_EQ(w.viewport()->width(), w.width());
}

TEST_F(SonEditWidgetTest, PressTakesTheFocusAndPlacesTheCaret) {
  ed().SetText("abc\r\ndef");
  w.clearFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.hasFocus(); }));
  // One pixel past "de" and two below the row's top, well inside the cell edges, so the nearest
  // column is 2.
  const QPoint at(ed().TextLeft() + w.Metrics().TextWidth("de") + 1, RowTop(1) + 2);
  Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
  EXPECT_TRUE(w.hasFocus());
  EXPECT_EQ(ed().CaretRow(), 1);
  EXPECT_EQ(ed().CaretCol(), 2);
  EXPECT_TRUE(w.CaretShown());
  EXPECT_EQ(w.CaretRect().topLeft(), QPoint(ed().CaretX(), ed().CaretY()));
}

TEST_F(SonEditWidgetTest, DoubleClickRaisesItsEventOnlyAndRightButtonOpensThePopup) {
  ed().SetText("abc def");
  int doubleClicks = 0;
  // The handler stays connected only as long as the subscription lives, so it is kept in a
  // variable.
  const plat::TSubscription onDblclick = ed().OnDblclick.Add([&](ZIvoVodu &) { ++doubleClicks; });
  QTest::mouseDClick(vp(), Qt::LeftButton, Qt::NoModifier,
                     QPoint(ed().TextLeft() + 2, RowTop(0) + 2));
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_FALSE(ed().SelAvail()); // a double click selects no word

  QMenu menu;
  menu.addAction(QStringLiteral("item"));
  w.SetPopupMenu(&menu);
  QTest::mousePress(vp(), Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
  menu.close();
}

TEST_F(SonEditWidgetTest, DraggingBelowTheTextAutoscrolls) {
  ed().SetText(Lines(200));
  const int x = ed().TextLeft() + 2;
  Mouse(QEvent::MouseButtonPress, QPoint(x, RowTop(1) + 2), Qt::LeftButton);
  EXPECT_EQ(ed().CaretRow(), 1);
  // The last pixel row of the viewport is enough to start the autoscroll timer.
  Mouse(QEvent::MouseMove, QPoint(x, w.viewport()->height() - 1), Qt::LeftButton);
  ASSERT_TRUE(w.TimerActive(ZIvoVodu::kAutoScrollTimer));
  const int before = ed().CaretRow();
  // The timer is fired by hand, so the test does not wait for real time to pass.
  for (int i = 0; i < 30; ++i)
    w.FireTimer(ZIvoVodu::kAutoScrollTimer);
  EXPECT_GT(ed().CaretRow(), before);
  EXPECT_GT(ed().TopRow(), 0);
  EXPECT_TRUE(ed().SelAvail());
  Mouse(QEvent::MouseButtonRelease, QPoint(x, w.viewport()->height() - 1), Qt::NoButton);
  EXPECT_FALSE(w.TimerActive(ZIvoVodu::kAutoScrollTimer));
}

TEST_F(SonEditWidgetTest, CtrlDragCopiesWithTheCopyCursor) {
  ed().SetText("abc def");
  ed().SetSelection(0, 0, 3, 0); // "abc"
  const int y = RowTop(0) + 2;
  // A press inside the selection starts a drag of the text; it does not place the caret for a new
  // selection.
  const QPoint inside(ed().TextLeft() + w.Metrics().TextWidth("a"), y);
  const QPoint end(ed().TextLeft() + w.Metrics().TextWidth("abc def") + 2, y);
  Mouse(QEvent::MouseButtonPress, inside, Qt::LeftButton);
  ASSERT_TRUE(ed().Input().Dragging());
  // Cursors made from pixmaps share one shape value, so their images are compared.
  EXPECT_EQ(vp()->cursor().pixmap().toImage(), sonedit::DragMoveCursor().pixmap().toImage());
  Mouse(QEvent::MouseMove, end, Qt::LeftButton);
  // The cursor has to change on the key alone, with no mouse move after it.
  QTest::keyPress(&w, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(vp()->cursor().pixmap().toImage(), sonedit::DragCopyCursor().pixmap().toImage());
  // The release carries Control too, so "abc" is copied to the end and the original stays.
  Mouse(QEvent::MouseButtonRelease, end, Qt::NoButton, Qt::ControlModifier);
  QTest::keyRelease(&w, Qt::Key_Control);
  EXPECT_EQ(ed().GetText(), "abc defabc");
  EXPECT_FALSE(ed().Input().Dragging());
  EXPECT_EQ(vp()->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(SonEditWidgetTest, EscapeOrAReleaseOutsideCancelsADrag) {
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "escape" : "outside");
    ed().SetText("abc def");
    ed().SetSelection(0, 0, 3, 0);
    const QPoint inside(ed().TextLeft() + 2, RowTop(0) + 2);
    Mouse(QEvent::MouseButtonPress, inside, Qt::LeftButton);
    ASSERT_TRUE(ed().Input().Dragging());
    if (escape) QTest::keyClick(&w, Qt::Key_Escape);
    // After Escape the release lands on the text, where a drag still open would drop; otherwise it
    // lands outside the viewport, which must cancel by itself.
    const QPoint release = escape ? inside + QPoint(40, 0) : QPoint(-20, -20);
    Mouse(QEvent::MouseButtonRelease, release, Qt::NoButton);
    EXPECT_EQ(ed().GetText(), "abc def");
    EXPECT_FALSE(ed().Input().Dragging());
  }
}

TEST_F(SonEditWidgetTest, ErrorsAndExceptionsReachTheErrorBox) {
  // While the scope lives, questions go to the scripted answers and are recorded in Asked(), so no
  // modal box stops the test.
  TScriptedAnswers answers;
  TScopedAnswerer scope(answers);
  w.ShowErrorBox("Error:OC005");
  ASSERT_EQ(answers.Asked().size(), 1u);
  EXPECT_EQ(answers.Asked()[0].Text, "Error:OC005");

  // A box asked for while painting is shown once the paint pass is over.
  plat::TSubscription onPaint =
      ed().OnPaint.Add([](ZIvoVodu &sender) { sender.Host().ShowErrorBox("Error:OC006"); });
  // repaint() paints before it returns, so the handler has run by the next line. It is
  // disconnected at once, or a later paint would ask for another box.
  w.viewport()->repaint();
  onPaint.reset();
  // Still one: the box is held back, and it appears only when the wait below lets the event loop
  // run.
  EXPECT_EQ(answers.Asked().size(), 1u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers.Asked().size() == 2; }));
  EXPECT_EQ(answers.Asked()[1].Text, "Error:OC006");

  // An exception must not pass through Qt's event delivery, so it has to be caught on the way and
  // reported as a box.
  plat::TSubscription onChange =
      ed().OnChange.Add([](ZIvoVodu &) { throw std::runtime_error("change handler failed"); });
  QTest::keyClicks(&w, "a"); // the process goes on
  ASSERT_EQ(answers.Asked().size(), 3u);
  EXPECT_NE(answers.Asked()[2].Text.find("change handler failed"), std::string::npos);
  onChange.reset();
  QTest::keyClicks(&w, "b");
  // The "a" stays in the text although its change handler threw, and typing works on afterwards.
  EXPECT_EQ(ed().GetText(), "ab");
}
