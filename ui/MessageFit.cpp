#include "ui/MessageFit.h"

#include "model/MessageWrap.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

int Widest(const QFontMetrics &fm, const std::string &text) {
  return WidestLine(fm, QString::fromStdString(text).replace("\r\n", "\n"));
}

} // namespace

int WidestLine(const QFontMetrics &fm, const QString &text) {
  int widest = 0;
  for (const QString &line : text.split('\n'))
    widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

int MessageWidthLimit() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  const int width = screen ? screen->availableGeometry().width() : 1024;
  return std::max(width * 9 / 10 - 80, 200);
}

std::string FitMessageText(const std::string &text, const QFontMetrics &fm, int limitPx) {
  if (Widest(fm, text) <= limitPx) return text;
  // A column as wide as a wide letter, or half a kanji: most lines of that
  // many columns fit; the few that do not are cut again, narrower.
  const int column = std::max({fm.horizontalAdvance(QChar('M')),
                               (fm.horizontalAdvance(QString::fromUtf8("漢")) + 1) / 2, 1});
  int columns = std::max(limitPx / column, 8);
  for (;;) {
    std::string wrapped = WrapMessageText(text, columns);
    if (columns == 8 || Widest(fm, wrapped) <= limitPx) return wrapped;
    columns = std::max(columns * 7 / 8, 8);
  }
}
