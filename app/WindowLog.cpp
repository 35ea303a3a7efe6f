/*
 * Appends tab-separated records about windows to a text file, one open and close per record.
 * Events that have already happened are written directly, while paints are caught by an event
 * filter that Watch installs on the painting widget. What the filter needs later, the window and
 * the record kind, travels as dynamic properties on that widget.
 */
#include "app/WindowLog.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

const char kWindowProperty[] = "torvelLoggedWindow";
const char kKindProperty[] = "torvelLoggedKind"; // the line its first paint writes

long long RealTimeNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

} // namespace

// An empty variable counts as unset, so the result can be null in both cases.
TWindowLog *TWindowLog::FromEnvironment(QObject *parent) {
  const char *path = std::getenv("TORVEL_WINDOW_LOG");
  if (!path || !*path) return nullptr;
  return new TWindowLog(path, parent);
}

TWindowLog::TWindowLog(std::string path, QObject *parent)
    : QObject(parent), FPath(std::move(path)) {}

// Tabs and line breaks in the text become spaces, so a record keeps three fields on one line:
// "a\tb" is written as "a b".
std::string TWindowLog::LogLine(const char *kind, long long nanoseconds, const QString &title) {
  QString flat = title;
  flat.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
  return std::string(kind) + '\t' + std::to_string(nanoseconds) + '\t' + flat.toStdString() + '\n';
}

void TWindowLog::Append(const char *kind, QWidget *window) {
  AppendLine(LogLine(kind, RealTimeNs(), window->windowTitle()));
}

void TWindowLog::Item(const QString &text, QPoint screen) {
  AppendLine(LogLine("item", RealTimeNs(),
                     text + ' ' + QString::number(screen.x()) + ' ' + QString::number(screen.y())));
}

void TWindowLog::Zoomed(QWidget *window, int percent, int pixels) {
  AppendLine(LogLine("zoom", RealTimeNs(),
                     QString::number(percent) + ' ' + QString::number(pixels) + ' ' +
                         window->windowTitle()));
}

// If the file can't be opened, the line is dropped silently.
void TWindowLog::AppendLine(const std::string &line) {
  if (FILE *f = std::fopen(FPath.c_str(), "a")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
}

void TWindowLog::Shown(QWidget *window, QWidget *paintTarget) {
  Append("shown", window);
  Watch(window, paintTarget, "painted");
}

void TWindowLog::FirstPage(QWidget *window, QWidget *paintTarget) {
  Watch(window, paintTarget, "firstpage");
}

// A widget holds one pending kind: watching it again before it paints replaces the earlier window
// and kind, and only the later one is logged.
void TWindowLog::Watch(QWidget *window, QWidget *paintTarget, const char *kind) {
  paintTarget->setProperty(kWindowProperty, QVariant::fromValue<QObject *>(window));
  paintTarget->setProperty(kKindProperty, QString::fromLatin1(kind));
  paintTarget->installEventFilter(this);
}

bool TWindowLog::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::Paint) return false;
  // Removing the filter first makes the watch one-shot; later paints are not logged.
  watched->removeEventFilter(this);
  QPointer<QWidget> window =
      qobject_cast<QWidget *>(watched->property(kWindowProperty).value<QObject *>());
  const std::string kind = watched->property(kKindProperty).toString().toStdString();
  // Logged from the queue, so the line follows the paint that is about to run.
  QMetaObject::invokeMethod(
      this,
      [this, window, kind] {
        // The window may be destroyed before the queued call runs; the QPointer is then null and
        // nothing is written.
        if (window) Append(kind.c_str(), window);
      },
      Qt::QueuedConnection);
  // False lets the paint event go on to the widget.
  return false;
}
