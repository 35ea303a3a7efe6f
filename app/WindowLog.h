// A log of document windows for scripts and end-to-end tests: when the
// environment variable TORVEL_WINDOW_LOG names a file, a line is appended
// when a document window is shown and when it has finished its first paint:
//   shown<TAB>nanoseconds<TAB>title
//   painted<TAB>nanoseconds<TAB>title
// and, for a file shown by its first page while the rest loads, when that
// page has painted:
//   firstpage<TAB>nanoseconds<TAB>title
// and, when the template panel comes into a document window, one line for
// each node the tree shows, with the centre of its row on the screen:
//   item<TAB>nanoseconds<TAB>caption x y
// The time is the system's real-time clock, so a script can compare it with
// the moment it started the program. Each line is written and the file
// closed at once, so another process can read it while the program runs.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <string>

class QWidget;

class TWindowLog : public QObject {
  Q_OBJECT
public:
  // nullptr when TORVEL_WINDOW_LOG is not set.
  static TWindowLog *FromEnvironment(QObject *parent);
  TWindowLog(std::string path, QObject *parent);

  // Writes the "shown" line and watches `paintTarget` (the widget that paints
  // the document) for its first paint; `window`'s title goes into the lines.
  void Shown(QWidget *window, QWidget *paintTarget);
  // Watches `paintTarget` (the first page of a file still loading) for its
  // first paint, logged as "firstpage".
  void FirstPage(QWidget *window, QWidget *paintTarget);

  // Writes an "item" line: `text` and the point `screen` (screen pixels).
  void Item(const QString &text, QPoint screen);
  // Writes a "zoom" line: the zoom in per cent, the character height in
  // pixels and `window`'s title.
  void Zoomed(QWidget *window, int percent, int pixels);

  static std::string LogLine(const char *kind, long long nanoseconds, const QString &title);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Append(const char *kind, QWidget *window);
  void Watch(QWidget *window, QWidget *paintTarget, const char *kind);
  void AppendLine(const std::string &line);
  std::string FPath;
};
