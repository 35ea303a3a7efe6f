#pragma once
// TwfInfoCore: a strip of short one-line messages (timed and clickable) along
// the bottom of a window, and the maker of the program's small modal question
// and report dialogs (Ask, Tell), which go through TDialogSeam.

#include "plat/Color.h"
#include "ui/DialogSeam.h"

#include "plat/TimerOnce.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPushButton;

// One message. The record's address is its identity for the caller.
struct TMesDt {
  int Data = 0;
  QLabel *Label = nullptr; // owned by the strip through the record
};
using PMesDt = TMesDt *;

// The strip's timers; tests inject their own to advance time themselves.
using TStripTimer = plat::TTimerOnce;
using TStripTimerFactory = std::function<std::unique_ptr<TStripTimer>()>;

class TwfInfoCore;
using TwfInfoCoreEvent = std::function<void(TwfInfoCore *sender, PMesDt mes)>;

class TwfInfoCore : public QFrame {
  Q_OBJECT
public:
  explicit TwfInfoCore(QWidget *parent = nullptr, TStripTimerFactory timers = {});
  ~TwfInfoCore() override;

  std::string AskerCaption = "質問";
  std::string TellerCaption = "報告";
  TColor TextColor = clBlack;
  TColor CCTextColor = clBlue;
  TwfInfoCoreEvent OnAddMes;
  TwfInfoCoreEvent OnDelMes;
  // Runs from the event queue after the click. A handler that asks a modal
  // question lets events run meanwhile: a time-out may remove the record, so
  // read what it needs from it first.
  TwfInfoCoreEvent OnClickLabel;

  // Time above 50 ms removes the message after that time; otherwise it stays
  // until Del.
  PMesDt Add(const std::string &msg, int time, bool clickable, int data);
  // Removes a message (OnDelMes first) and stops its timer; a record that is
  // no longer in the strip is ignored.
  void Del(PMesDt mes);
  // `over` is the window that asks: the box belongs to it and appears over
  // its middle (without one, over the middle of the screen).
  void Tell(const std::string &msg, QWidget *over = nullptr);
  // The 1-based number of the chosen item. The dialog cannot be dismissed
  // without pressing its button, so cancelResult is never returned; should
  // the asking window go while it is up, the box goes with it and the
  // preselected item is the answer.
  int Ask(const std::string &msg, const std::vector<std::string> &items, int defaultIndex,
          int cancelResult = 0, QWidget *over = nullptr);
  // A clickable message was clicked: OnClickLabel.
  void DoProc(PMesDt mes);

  // The messages in the order they were added.
  std::vector<PMesDt> Messages() const;

private:
  struct Entry;
  Entry *Find(PMesDt mes);
  Entry *FindById(std::uint64_t id);
  void PostDel(std::uint64_t id);
  void PostClick(std::uint64_t id);
  int RunAskDialog(const TSeamQuestion &question, int cancelResult, QWidget *over);

  TStripTimerFactory FTimers;
  std::vector<std::unique_ptr<Entry>> FEntries;
  std::uint64_t FNextId = 1;
};

// The dialog of Ask and Tell: it closes only after its button was pressed.
class Twficf : public QDialog {
  Q_OBJECT
public:
  explicit Twficf(QWidget *parent = nullptr);
  QPushButton *OKButton = nullptr;
  bool CanClose = false;
  int CancelResult = 0;
  int OkResult = 1;

  void done(int result) override;
  void reject() override;
  // The choices, in order; the arrow keys move among them.
  void AddChoice(class QRadioButton *item);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  std::vector<class QRadioButton *> FChoices;
};

// Turns a colour into Qt's (a system colour as the colour theme has it).
QColor ToQColor(TColor color);
