// Opening a file off the window's thread: the document it ends with is the
// one the at-once path gives; the progress strip shows only when its timer
// runs out; cancelling leaves the window exactly as it was, with a note; a
// window closed or destroyed while it loads goes cleanly.
#include "TMainFixture.h"

#include "docwin/LoadProgress.h"
#include "editor/SonEdit.h"
#include "model/DocCodec.h"
#include "ui/SonEditWidget.h"
#include "ui/wfInfoCore.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// A timer the test runs out itself.
struct ManualTimer : plat::TTimerOnce {
  // The pending callback, null while the timer is not running: never started, stopped or already
  // fired.
  std::function<void()> action;
  // Points at the fixture's counter, so the starts can be read without going through the timer.
  int *starts;
  explicit ManualTimer(int *s) : starts(s) {}
  void Start(int ms, std::function<void()> onTimeout) override {
    EXPECT_EQ(ms, TLoadProgressBar::ShowAfterMs);
    ++*starts;
    // Kept instead of scheduled: no time passes in the test, and the delay itself is only checked
    // above.
    action = std::move(onTimeout);
  }
  void Stop() override { action = nullptr; }
  void Fire() {
    // The action is emptied before it is called, so a callback that starts the timer again leaves
    // its new action in place.
    if (auto a = std::exchange(action, nullptr)) a();
  }
};

class LoadInWindow : public TMainTest {
protected:
  void SetUp() override {
    TMainTest::SetUp();
    Main->Loader().LoadInlineBelow = 0; // every file through the loading thread
    auto timer = std::make_unique<ManualTimer>(&TimerStarts);
    // The plain pointer must be taken before the move. The bar owns the timer afterwards, so Timer
    // is good only while the bar keeps it.
    Timer = timer.get();
    Main->Loader().Bar().SetTimer(std::move(timer));
  }
  // Runs the window's events while it waits, up to 60 seconds. False means the load was still
  // running, so callers must check the result.
  bool WaitLoaded(TMain *main) {
    return QTest::qWaitFor([&] { return !main->Loader().Loading(); }, 60000);
  }
  // Ends each row with a bar, so the places where lines wrap count in a comparison: "abc" cut
  // after "ab" gives "ab|c|", uncut "abc|".
  std::string Rows(TMain *main) {
    std::string out;
    for (int i = 0; i < main->Edit().RowCount(); ++i)
      out += std::string(main->Edit().Lines().Row(i)) + "|";
    return out;
  }

  ManualTimer *Timer = nullptr;
  int TimerStarts = 0;
};

// What one opening leaves behind, as compared between the two ways of loading. The defaulted
// operator== takes in each member, so a field added here is compared too.
struct Opened {
  std::string text, rows, title;
  int JCode, RCode;
  bool unconverted;
  std::vector<std::string> told;
  friend bool operator==(const Opened &, const Opened &) = default;
};

// One file to open, with the answers to queue for the questions it raises; the list stays empty
// where none is expected.
struct OpenCase {
  const char *name;
  std::string bytes;
  std::vector<int> answers;
};

// Found by GoogleTest when a case fails: it prints the name instead of the raw bytes of the file.
void PrintTo(const OpenCase &c, std::ostream *os) {
  *os << c.name;
}

class LoadInWindowAsAtOnce : public LoadInWindow, public ::testing::WithParamInterface<OpenCase> {
protected:
  // Clears the messages and queues the answers before loading, because the same core serves both
  // windows: without that the second result would also hold what the first was told.
  Opened OpenIn(TMain *main) {
    Core.Told.clear();
    for (int a : GetParam().answers)
      Core.Answers.push_back(a);
    main->EditLoad(Dir.File("f.txt"));
    EXPECT_TRUE(WaitLoaded(main));
    return {main->Edit().GetText(),
            Rows(main),
            main->windowTitle().toStdString(),
            main->Document().JCode(),
            main->Document().RCode(),
            main->Document().Unconverted(),
            Core.Told};
  }
};

// Both shown at one size, so that the rows are wrapped at its width.
void ShowAt(TMain *main, int width) {
  // ASSERT needs a function returning void, and a failure leaves only this helper, not the test
  // that called it.
  main->resize(width, 400);
  main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
  // Rows read while a new size is still pending could be those of the former width.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !main->Edit().Wrap().SizePending(); }));
}

TEST_P(LoadInWindowAsAtOnce, TheDocumentIsTheOneOpenedAtOnce) {
  WriteBytes(Dir.File("f.txt"), GetParam().bytes);
  // SetUp lowers LoadInlineBelow for Main alone; this window keeps its default.
  TMain *atOnce = Core.NewWindow();
  ShowAt(atOnce, 500);
  ShowAt(Main, 500);
  // Both windows open the same path, so their titles can be compared as well.
  const Opened expected = OpenIn(atOnce);
  EXPECT_FALSE(atOnce->Loader().Loading());
  EXPECT_EQ(OpenIn(Main), expected);
  // Loading is no edit: there must be nothing to undo and nothing to save.
  EXPECT_FALSE(Main->Edit().History().CanUndo());
  EXPECT_FALSE(Main->Edit().Modified());
}

// Line i puts i letters before the Japanese text, from 0 to 199, so the wrap edge meets that text
// at ever different offsets.
std::string LongLines() {
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += std::string(static_cast<std::size_t>(i), 'a') + SjisJp + "\r\n";
  return text;
}

INSTANTIATE_TEST_SUITE_P(Files, LoadInWindowAsAtOnce,
                         ::testing::Values(OpenCase{"ShiftJisCrLf", SjisJp + "\r\n" + SjisJp, {}},
                                           OpenCase{"EucJpLf", EucJp + "\n" + EucJp + "\n", {}},
                                           OpenCase{"AmbiguousAsked", Ambiguous + "\r\n", {2}},
                                           OpenCase{"BinaryWarned", Binary, {}},
                                           OpenCase{"Utf8", "\xE6\x97\xA5\xE6\x9C\xAC\n", {}},
                                           OpenCase{"LongLinesWrapped", LongLines(), {}}),
                         [](const auto &info) { return std::string(info.param.name); });

// Resized while the rows are prepared at the old width: they are wrapped
// again, as SetText would have cut them at the new one.
TEST_F(LoadInWindow, AWindowResizedWhileLoadingWrapsAtItsNewWidth) {
  WriteBytes(Dir.File("f.txt"), LongLines());
  TMain *atOnce = Core.NewWindow();
  ShowAt(atOnce, 420);
  atOnce->EditLoad(Dir.File("f.txt"));
  ShowAt(Main, 700);
  // Remembered to tell when the resize below has reached the editor.
  const int wide = Main->Edit().ClientWidth();
  Main->EditLoad(Dir.File("f.txt"));
  // Follows EditLoad directly, with no waiting between, so that the load begins at the old width.
  Main->resize(420, 400);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Main->Edit().ClientWidth() != wide; }));
  ASSERT_TRUE(WaitLoaded(Main));
  // Rows can only be compared at equal widths; a difference here explains one in the next check.
  EXPECT_EQ(Main->Edit().ClientWidth(), atOnce->Edit().ClientWidth());
  EXPECT_EQ(Rows(Main), Rows(atOnce));
  EXPECT_GT(Main->Edit().RowCount(), 200) << "the long lines are wrapped";
}

TEST_F(LoadInWindow, TheProgressShowsOnlyWhenTheTimerRunsOut) {
  WriteBytes(Dir.File("slow.txt"), "abc\r\n");
  Main->EditLoad(Dir.File("slow.txt"));
  EXPECT_EQ(TimerStarts, 1);
  // isHidden reads the bar's own state, so it does not depend on the window being on screen.
  EXPECT_TRUE(Main->Loader().Bar().isHidden()) << "not before half a second";
  EXPECT_TRUE(Main->Loader().Loading());
  // Must come before WaitLoaded, while the load still runs.
  Timer->Fire();
  EXPECT_FALSE(Main->Loader().Bar().isHidden());
  // The label holds the bare file name, without its folder.
  EXPECT_EQ(Main->Loader().Bar().NameLabel->text(), "slow.txt");
  EXPECT_EQ(Main->Loader().Bar().CancelButton->text(), QString::fromUtf8("キャンセル"));
  ASSERT_TRUE(WaitLoaded(Main));
  EXPECT_TRUE(Main->Loader().Bar().isHidden());
  EXPECT_EQ(Main->Edit().GetText(), "abc\r\n");

  Main->EditLoad(Dir.File("slow.txt")); // a quick load: the timer never runs out
  ASSERT_TRUE(WaitLoaded(Main));
  // Fire was not called for this load, so the action was not used up by running.
  EXPECT_EQ(Timer->action, nullptr) << "the timer is stopped";
  EXPECT_TRUE(Main->Loader().Bar().isHidden());
}

TEST_F(LoadInWindow, TypingWaitsForTheHandOver) {
  WriteBytes(Dir.File("a.txt"), "abc");
  Main->EditLoad(Dir.File("a.txt"));
  // A key pressed during the load is dropped, not kept for later: the text is "abc" afterwards,
  // not "xabc".
  Type("x");
  ASSERT_TRUE(WaitLoaded(Main));
  EXPECT_EQ(Main->Edit().GetText(), "abc");
  Type("x");
  EXPECT_EQ(Main->Edit().GetText(), "xabc") << "typing works again";
}

TEST_F(LoadInWindow, CancelLeavesTheWindowAsItWas) {
  WriteBytes(Dir.File("old.txt"), "old\r\n");
  Main->EditLoad(Dir.File("old.txt"));
  ASSERT_TRUE(WaitLoaded(Main));
  Type("typed ");
  Main->Document().SetJCode(jciEuc);
  Main->Document().SetRCode(rciLf);
  // Taken after the edit and the code changes, so it is the title just before the second load.
  const std::string title = Main->windowTitle().toStdString();

  WriteBytes(Dir.File("new.txt"), EucJp + "\n");
  Main->EditLoad(Dir.File("new.txt"));
  // Brings up the bar that holds the cancel button.
  Timer->Fire();
  Main->Loader().Bar().CancelButton->click();
  ASSERT_TRUE(WaitLoaded(Main));
  EXPECT_EQ(Main->Edit().GetText(), "typed old\r\n");
  EXPECT_TRUE(Main->Edit().Modified());
  EXPECT_TRUE(Main->Edit().History().CanUndo());
  EXPECT_EQ(Main->Document().FileName(), Dir.File("old.txt"));
  EXPECT_EQ(Main->windowTitle().toStdString(), title);
  EXPECT_EQ(Main->Document().JCode(), jciEuc);
  EXPECT_EQ(Main->Document().RCode(), rciLf);
  EXPECT_TRUE(Main->Loader().Bar().isHidden());
  // A cancel is no error to be told; it leaves one message in the window's own panel instead.
  EXPECT_TRUE(Core.Told.empty());
  const auto messages = Main->Parts().wfInfoCore1->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]->Label->text(), QString::fromUtf8("\"new.txt\"を開くのを中止しました"));
  // The caret too is where it was, behind "typed ", so the letter lands before "old".
  Type("x");
  EXPECT_EQ(Main->Edit().GetText(), "typed xold\r\n") << "typing works again";
}

// Large enough that the load is most likely still running when the window
// goes; either way it must go without a crash, a hang or a thread left.
std::string LargeText() {
  std::string line = std::string(70, 'a') + SjisJp + "\r\n";
  std::string text;
  // 24 << 20 is 25,165,824 bytes. Whole lines are added until that is reached, so the last one may
  // run past it.
  text.reserve(std::size_t{24} << 20);
  while (text.size() < (std::size_t{24} << 20))
    text += line;
  return text;
}

TEST_F(LoadInWindow, AWindowClosedOrDestroyedWhileLoadingGoesCleanly) {
  WriteBytes(Dir.File("big.txt"), LargeText());
  Main->EditLoad(Dir.File("big.txt"));
  // Turns null when the window object is destroyed, so the wait below sees its deletion and not
  // merely its hiding.
  QPointer<TMain> closing(Main);
  EXPECT_TRUE(Main->close());
  ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, 60000));

  // Main is gone by now and must not be used again; the second half needs a window of its own.
  TMain *other = Core.NewWindow();
  // SetUp did this for Main only.
  other->Loader().LoadInlineBelow = 0;
  other->EditLoad(Dir.File("big.txt"));
  // No close comes first, so the destructor alone has to deal with the running load.
  delete other; // as when the program ends
  // Emptied so that no pointer to the deleted window is left in the list at teardown.
  Core.Mains.clear();
}

} // namespace
