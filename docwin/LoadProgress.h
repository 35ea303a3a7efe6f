// The strip a document window shows while a file loads longer than half a
// second: the file's name, a progress bar and the button "キャンセル". It
// appears only when its one-shot timer runs out (tests give their own timer
// and fire it), so a quick load never flashes it.
#pragma once

#include "plat/TimerOnce.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class TLoadProgress;
class QProgressBar;
class QPushButton;

class TLoadProgressBar : public QWidget {
  Q_OBJECT
public:
  static constexpr int ShowAfterMs = 500;

  explicit TLoadProgressBar(QWidget *parent = nullptr);
  ~TLoadProgressBar() override;

  // The timer that delays showing (a plat::QtTimerOnce unless replaced).
  void SetTimer(std::unique_ptr<plat::TTimerOnce> timer);
  // A load of `fileName` began: shown once the timer runs out.
  void Begin(const std::string &fileName);
  // The load ended: hidden, the timer stopped.
  void End();
  void SetProgress(std::int64_t done, std::int64_t total);
  // Shows how far `progress` got, from whatever thread reports it (posted to
  // this strip's thread, only when the bar would move).
  void Follow(TLoadProgress &progress);

  // The button "キャンセル" was pressed.
  std::function<void()> OnCancel;

  QLabel *NameLabel = nullptr;
  QProgressBar *Bar = nullptr;
  QPushButton *CancelButton = nullptr;

private:
  std::unique_ptr<plat::TTimerOnce> FTimer;
};
