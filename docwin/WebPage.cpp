/*
 * A label that acts as a link: a left release inside it calls Open, which hands the fixed address
 * to the replaceable OpenUrl and words a false result for FTell.
 */
#include "docwin/WebPage.h"

#include "docwin/IconSet.h"
#include "plat/ErrorGuard.h"

#include <QDesktopServices>
#include <QMouseEvent>

TWebPagePicture::TWebPagePicture(std::function<void(const std::string &)> tell, QWidget *parent)
    : QLabel(parent), FTell(std::move(tell)) {
  setObjectName("WebPagePicture");
  OpenUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
  // The size is in logical pixels: at a ratio of 2 the pixmap may hold 96 by 96 device pixels.
  setPixmap(ProgramIcon().pixmap(QSize(48, 48), devicePixelRatioF()));
  setAlignment(Qt::AlignCenter);
  setCursor(Qt::PointingHandCursor);
  setToolTip(QString::fromLatin1(kWebPageUrl));
}

void TWebPagePicture::Open() {
  plat::RunReporting(
      [&] {
        if (!OpenUrl(QUrl(QString::fromLatin1(kWebPageUrl))))
          FTell("\"" + std::string(kWebPageUrl) + "\"を開けませんでした");
      },
      FTell);
}

void TWebPagePicture::mouseReleaseEvent(QMouseEvent *event) {
  QLabel::mouseReleaseEvent(event);
  // Qt sends the release to the widget that was pressed even if the pointer has left it, so
  // dragging off cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Open();
}
