#include "docwin/TVIForm.h"

#include "docwin/CoreServices.h"
#include "docwin/TMain.h"
#include "plat/qt/QtStrings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The program's picture: its name on a soft grey gradient.
QPixmap Picture() {
  QPixmap pixmap(300, 90);
  QPainter p(&pixmap);
  QLinearGradient fill(0, 0, 0, 90);
  fill.setColorAt(0, QColor(238, 238, 238));
  fill.setColorAt(1, QColor(204, 204, 204));
  p.fillRect(pixmap.rect(), fill);
  QFont font;
  font.setPixelSize(40);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(102, 102, 102));
  p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("Torvel"));
  return pixmap;
}

} // namespace

QString ReadmePath(const QString &programFolder) {
  const QString beside = programFolder + QStringLiteral("/Readme.txt");
  const QString shared = programFolder + QStringLiteral("/../share/doc/torvel/Readme.txt");
  if (!QFileInfo::exists(beside) && QFileInfo::exists(shared))
    return QFileInfo(shared).absoluteFilePath();
  return beside;
}

TVIForm::TVIForm(TCoreServices &core, QWidget *parent) : QDialog(parent), FCore(core) {
  setObjectName("TVIForm");
  setWindowTitle(plat::Utf8ToQString("アプリケーション情報"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFixedSize(320, 240);
  OpenUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

  auto *layout = new QVBoxLayout(this);
  auto *picture = new QLabel(this);
  picture->setPixmap(Picture());
  picture->setAlignment(Qt::AlignCenter);
  layout->addWidget(picture);
  auto *versions = new QHBoxLayout;
  auto *icon = new QLabel(this);
  icon->setPixmap(QApplication::windowIcon().isNull()
                      ? style()->standardIcon(QStyle::SP_FileIcon).pixmap(32)
                      : QApplication::windowIcon().pixmap(32));
  versions->addWidget(icon);
  auto *texts = new QLabel(QStringLiteral("ver.304\nZIvoVodu Ver1.28"), this);
  texts->setObjectName("Versions");
  versions->addWidget(texts, 1);
  layout->addLayout(versions);
  auto *buttons = new QHBoxLayout;
  WebButton = new QPushButton(plat::Utf8ToQString("Webページ"), this);
  ReadmeButton = new QPushButton(QStringLiteral("Readme.txt"), this);
  CloseButton = new QPushButton(plat::Utf8ToQString("閉じる"), this);
  CloseButton->setDefault(true);
  for (QPushButton *b : {WebButton, ReadmeButton, CloseButton})
    buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(WebButton, &QPushButton::clicked, this, [this] { OpenWebPage(); });
  connect(ReadmeButton, &QPushButton::clicked, this, [this] { OpenReadme(); });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

  if (QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TVIForm::Open(const QUrl &url, const QString &what) {
  RunTelling(FCore, [&] {
    if (!OpenUrl(url)) FCore.Tell("\"" + what.toStdString() + "\"を開けませんでした");
  });
}

void TVIForm::OpenWebPage() {
  Open(QUrl(QString::fromLatin1(kWebPageUrl)), QString::fromLatin1(kWebPageUrl));
}

// The path is built from the program's own folder, never taken from text.
void TVIForm::OpenReadme() {
  const QString path = ReadmePath(QCoreApplication::applicationDirPath());
  Open(QUrl::fromLocalFile(path), path);
}

void TVIForm::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->modifiers() & Qt::ShiftModifier)
    RunTelling(FCore, [&] { FCore.Tell("Torvelをご使用頂きありがとうございます"); });
  QDialog::mouseDoubleClickEvent(event);
}

void TVIForm::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Escape:
    accept();
    return;
  default:
    QDialog::keyPressEvent(event);
  }
}

void ShowAbout(TMain &main) {
  TVIForm form(main.Core(), &main);
  main.Core().ShowModalFor(&form, &main);
}
