// Waiting in a widget test: the event loop runs until a condition holds.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

// Runs the event loop until `done` holds; false when the deadline passed.
template <class P> bool WaitUntil(P done, int ms = 5000) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}
