#include "ui/wfInfoCore.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Timers the test fires by hand. The clock keeps them, so that a test can
// still look at (and fire) a timer whose message is gone.
struct FakeTimer {
  int interval = 0;
  bool running = false;
  int stops = 0;
  std::function<void()> onTimeout;
  void Fire() { onTimeout(); }
};

struct FakeClock {
  std::vector<std::unique_ptr<FakeTimer>> timers;

  struct Handle : TStripTimer {
    FakeTimer *t;
    explicit Handle(FakeTimer *timer) : t(timer) {}
    void Start(int ms, std::function<void()> cb) override {
      t->interval = ms;
      t->running = true;
      t->onTimeout = std::move(cb);
    }
    void Stop() override {
      t->running = false;
      ++t->stops;
    }
  };

  TStripTimerFactory Factory() {
    return [this] {
      timers.push_back(std::make_unique<FakeTimer>());
      return std::make_unique<Handle>(timers.back().get());
    };
  }
};

class Strip : public ::testing::Test {
protected:
  FakeClock clock;
  std::unique_ptr<TwfInfoCore> strip = std::make_unique<TwfInfoCore>(nullptr, clock.Factory());

  int LabelTop(PMesDt m) {
    strip->layout()->activate();
    return m->Label->geometry().top();
  }
};

TEST_F(Strip, MessagesStackDownwardsInOrderAndTheGapCloses) {
  strip->resize(300, 100);
  PMesDt a = strip->Add("first", 0, false, 1);
  PMesDt b = strip->Add("second", 0, false, 2);
  PMesDt c = strip->Add("third", 0, false, 3);
  strip->show();
  EXPECT_EQ(LabelTop(a), 0);
  EXPECT_LT(LabelTop(a), LabelTop(b));
  EXPECT_LT(LabelTop(b), LabelTop(c));
  const int secondTop = LabelTop(b);
  const int heightWithThree = strip->sizeHint().height();

  strip->Del(b);
  EXPECT_EQ(strip->Messages(), (std::vector<PMesDt>{a, c}));
  EXPECT_EQ(LabelTop(c), secondTop);
  EXPECT_LT(strip->sizeHint().height(), heightWithThree); // the strip takes its labels' height
  EXPECT_EQ(c->Data, 3);
}

TEST_F(Strip, ATimeOutRemovesTheMessageAfterTheTimerCallbackReturned) {
  std::vector<std::string> events;
  strip->OnAddMes = [&](TwfInfoCore *, PMesDt) { events.push_back("add"); };
  strip->OnDelMes = [&](TwfInfoCore *s, PMesDt m) {
    // Called first: the message and its label still exist.
    events.push_back("del " + m->Label->text().toStdString() + " of " +
                     std::to_string(s->Messages().size()));
  };
  PMesDt m = strip->Add("見つかりません", 2000, false, 0);
  ASSERT_EQ(clock.timers.size(), 1u);
  FakeTimer &t = *clock.timers[0];
  EXPECT_EQ(t.interval, 2000);

  t.Fire();
  EXPECT_FALSE(t.running);                 // the callback stops its timer
  EXPECT_EQ(strip->Messages().size(), 1u); // removal waits for the queue
  QCoreApplication::processEvents();
  EXPECT_TRUE(strip->Messages().empty());
  EXPECT_EQ(events, (std::vector<std::string>{"add", "del 見つかりません of 1"}));
  (void)m;
}

TEST_F(Strip, OnlyTimesAbove50MillisecondsStartATimer) {
  strip->Add("stays", 50, false, 0);
  strip->Add("stays too", 0, false, 0);
  EXPECT_TRUE(clock.timers.empty());
  strip->Add("goes", 51, false, 0);
  ASSERT_EQ(clock.timers.size(), 1u);
  EXPECT_EQ(clock.timers[0]->interval, 51);
}

TEST_F(Strip, DelOfAPendingMessageStopsItsTimerAndALateTimeOutIsHarmless) {
  PMesDt keep = strip->Add("keep", 0, false, 0);
  PMesDt m = strip->Add("pending", 3000, false, 0);
  int deletes = 0;
  strip->OnDelMes = [&](TwfInfoCore *, PMesDt) { ++deletes; };
  strip->Del(m);
  EXPECT_FALSE(clock.timers[0]->running);
  EXPECT_EQ(deletes, 1);

  // A time-out already on its way names a removed message: nothing happens.
  clock.timers[0]->Fire();
  QCoreApplication::processEvents();
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(strip->Messages(), std::vector<PMesDt>{keep});
  strip->Del(m); // a stale record is ignored
  EXPECT_EQ(deletes, 1);
}

TEST_F(Strip, DestroyingTheStripStopsEveryTimer) {
  strip->Add("a", 1000, false, 0);
  strip->Add("b", 1000, false, 0);
  strip.reset();
  for (const auto &t : clock.timers)
    EXPECT_FALSE(t->running);
}

TEST_F(Strip, AClickableMessageReachesOnClickLabelAfterTheClickHandler) {
  strip->CCTextColor = RGB(68, 34, 0);
  strip->TextColor = clBlack;
  PMesDt plain = strip->Add("plain", 0, false, 1);
  PMesDt link = strip->Add("ヒント", 0, true, 7);
  strip->resize(300, 60);
  strip->show();
  EXPECT_EQ(link->Label->palette().color(QPalette::WindowText), QColor(68, 34, 0));
  EXPECT_EQ(link->Label->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(plain->Label->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  EXPECT_NE(plain->Label->cursor().shape(), Qt::PointingHandCursor);

  std::vector<PMesDt> clicked;
  strip->OnClickLabel = [&](TwfInfoCore *, PMesDt m) { clicked.push_back(m); };
  QTest::mouseClick(link->Label, Qt::LeftButton);
  EXPECT_TRUE(clicked.empty()); // not inside the label's own handler
  QCoreApplication::processEvents();
  EXPECT_EQ(clicked, std::vector<PMesDt>{link});

  QTest::mouseClick(plain->Label, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(Strip, AClickHandlerThatThrowsIsReportedAndTheStripGoesOn) {
  TScriptedAnswers answers;
  TScopedAnswerer scoped(answers);
  PMesDt link = strip->Add("link", 0, true, 0);
  strip->show();
  strip->OnClickLabel = [](TwfInfoCore *, PMesDt) { throw std::runtime_error("壊れた"); };
  QTest::mouseClick(link->Label, Qt::LeftButton);
  QCoreApplication::processEvents();
  ASSERT_EQ(answers.Asked().size(), 1u);
  EXPECT_EQ(answers.Asked()[0].Text, "壊れた");
  EXPECT_EQ(strip->Messages().size(), 1u);
}

TEST_F(Strip, AskAndTellGoThroughTheSeamWithTheirCaptions) {
  strip->AskerCaption = "Torvel質問";
  strip->TellerCaption = "Torvel報告";
  TScriptedAnswers answers({2});
  TScopedAnswerer scoped(answers);
  EXPECT_EQ(strip->Ask("どちら？", {"甲", "乙"}, 5, 2), 2);
  strip->Tell("済みました");
  ASSERT_EQ(answers.Asked().size(), 2u);
  EXPECT_EQ(answers.Asked()[0].Caption, "Torvel質問");
  EXPECT_EQ(answers.Asked()[0].DefaultIndex, 1);
  EXPECT_EQ(answers.Asked()[1].Caption, "Torvel報告");
  EXPECT_TRUE(answers.Asked()[1].IsReport());
}

// Real dialogs on the offscreen display, driven from inside their modal loop.
class RealDialog : public ::testing::Test {
protected:
  void SetUp() override {
    unsetenv("TORVEL_ANSWERS");
    unsetenv("TORVEL_QUESTION_LOG");
  }
  // Runs `step` once the dialog is up and modal.
  static void WhenShown(std::function<void(Twficf *)> step) {
    QTimer::singleShot(0, [step] {
      auto *d = qobject_cast<Twficf *>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      step(d);
    });
  }
  TwfInfoCore strip;
};

TEST_F(RealDialog, AskPreselectsTheFirstItemForABadDefaultAndReturnsIt) {
  WhenShown([](Twficf *d) {
    auto *first = d->findChild<QRadioButton *>("item1");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isChecked());
    EXPECT_EQ(d->OKButton->text(), QString("決定"));
    EXPECT_EQ(d->windowTitle(), QString("質問"));
    d->OKButton->click();
  });
  EXPECT_EQ(strip.Ask("どうしますか", {"一つ目", "二つ目"}, 5, 2), 1);
}

// The box of a question belongs to the window that asks and stands over its
// middle, not in the middle of the screen.
TEST_F(RealDialog, TheBoxBelongsToTheAskingWindowAndStandsOverIt) {
  QWidget asking;
  asking.setGeometry(60, 80, 500, 400); // its middle 90 pixels left of the screen's
  asking.show();
  WhenShown([&](Twficf *d) {
    EXPECT_EQ(d->parentWidget(), &asking);
    // Within the width of a frame (the screen's middle lies 90 pixels away).
    const QPoint off = d->frameGeometry().center() - asking.frameGeometry().center();
    EXPECT_LE(std::abs(off.x()), 4);
    EXPECT_LE(std::abs(off.y()), 4);
    d->findChild<QRadioButton *>("item2")->click();
    d->OKButton->click();
  });
  EXPECT_EQ(strip.Ask("上書登録しますか？", {"する", "キャンセル"}, 1, 0, &asking), 2);
}

// A window that goes while its question is up takes the box with it; the
// question then has its preselected answer.
TEST_F(RealDialog, AWindowThatGoesTakesItsBoxAndThePreselectedAnswerStands) {
  auto *asking = new QWidget;
  asking->show();
  WhenShown([&](Twficf *d) {
    d->findChild<QRadioButton *>("item1")->click();
    delete asking;
  });
  EXPECT_EQ(strip.Ask("上書登録しますか？", {"する", "キャンセル"}, 2, 0, asking), 2);
}

TEST_F(RealDialog, SelectingTheSecondItemReturnsTwoAndEscapeDoesNotClose) {
  WhenShown([](Twficf *d) {
    QTest::keyClick(d, Qt::Key_Escape);
    d->close();
    EXPECT_TRUE(d->isVisible()); // neither Escape nor a close request ends it
    d->findChild<QRadioButton *>("item2")->click();
    d->OKButton->click();
  });
  EXPECT_EQ(strip.Ask("どうしますか", {"一つ目", "二つ目"}, 1, 2), 2);
}

TEST_F(RealDialog, TellIs200WideOrAsWideAsItsMessage) {
  const std::string longText(40, 'W');
  int widths[2] = {};
  for (int i = 0; i < 2; ++i) {
    WhenShown([&widths, i](Twficf *d) {
      EXPECT_EQ(d->OKButton->text(), QString("了解"));
      EXPECT_EQ(d->windowTitle(), QString("報告"));
      widths[i] = d->width();
      d->OKButton->click();
    });
    strip.Tell(i == 0 ? "短い" : longText);
  }
  EXPECT_EQ(widths[0], 200);
  EXPECT_EQ(widths[1],
            strip.fontMetrics().horizontalAdvance(QString::fromStdString(longText)) + 16);
}

// A path as long as the platform allows, in a report and in a question: the
// box stays within the screen, its lines cut, and its button within reach.
TEST_F(RealDialog, AMessageWithAVeryLongPathFitsTheScreen) {
  std::string path;
  while (path.size() < 4000)
    path += "/" + std::string(120, 'w');
  const std::string text = "ファイル " + path + " を開けません";
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (bool question : {false, true}) {
    SCOPED_TRACE(question ? "question" : "report");
    WhenShown([&](Twficf *d) {
      EXPECT_LE(d->width(), screen.width());
      EXPECT_TRUE(screen.contains(d->mapToGlobal(d->OKButton->geometry().center())));
      auto *label = d->findChild<QLabel *>();
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text().remove('\n'), QString::fromStdString(text));
      d->OKButton->click();
    });
    if (question)
      strip.Ask(text, {"はい", "いいえ"}, 1, 2);
    else
      strip.Tell(text);
  }
}
} // namespace

// Every question the program asks: the preselected choice holds the keyboard
// when the box opens, so the first arrow key chooses the neighbouring choice
// and Enter takes the choice shown (the close question once saved a JIS file
// after ↓ Enter, because ↓ only moved the focus into the list).
struct ProgramQuestion {
  const char *text;
  std::vector<std::string> choices;
  int preselected;
};

TEST_F(RealDialog, EveryQuestionsFirstArrowKeyChoosesTheNextChoice) {
  const ProgramQuestion questions[] = {
      {"\"a.txt\"を閉じますか？又、保存しますか？",
       {"保存して閉じる", "保存せずに閉じる", "キャンセル"},
       1},
      {"\"a.txt\"を閉じますか？又、保存しますか？",
       {"保存して閉じる", "保存せずに閉じる", "閉じずに新しくウインドウを使う"},
       1},
      {"保存されている状態に戻します", {"OK", "キャンセル"}, 2},
      {"文字コードを判別出来ませんでした", {"Shift-JISとして開く", "EUC-JPとして開く"}, 2},
      {"Torvelを起動するにはインストールが必要です\r\nインストールしますか？",
       {"はい", "いいえ"},
       1},
  };
  for (const ProgramQuestion &q : questions) {
    SCOPED_TRACE(q.text);
    const int n = static_cast<int>(q.choices.size());
    // Down from any choice but the last, up from the last.
    const bool down = q.preselected < n;
    const int expected = down ? q.preselected + 1 : q.preselected - 1;
    WhenShown([&](Twficf *d) {
      QWidget *focused = d->focusWidget();
      ASSERT_NE(focused, nullptr);
      EXPECT_EQ(focused->objectName(), QStringLiteral("item%1").arg(q.preselected));
      QTest::keyClick(focused, down ? Qt::Key_Down : Qt::Key_Up);
      auto *now = qobject_cast<QRadioButton *>(d->focusWidget());
      ASSERT_NE(now, nullptr);
      EXPECT_TRUE(now->isChecked());
      QTest::keyClick(now, Qt::Key_Return);
    });
    EXPECT_EQ(strip.Ask(q.text, q.choices, q.preselected, 0), expected);
  }
}
