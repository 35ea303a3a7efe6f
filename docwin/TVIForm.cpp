/*
 * Builds the about dialog and carries out its buttons, with ShowAbout as the entry point that runs
 * it modally. Links and files go out through the replaceable OpenUrl function, and failures are
 * told through the core. The Readme takes a longer path: when OpenUrl returns false, OpenReadme
 * stores the path and closes the dialog, and ShowAbout picks the path up afterwards to create a
 * document window for it.
 */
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

// The program's picture: its name on a soft grey gradient, as many pixels
// as the screen's scale wants.
QPixmap Picture(qreal scale) {
  const QRect area(0, 0, 300, 90); // in the painter's (unscaled) pixels
  // The pixmap holds real pixels while the painter works in unscaled ones: at scale 1.5 it is 450
  // × 135, and the ratio set next lets the drawing below keep to 300 × 90.
  QPixmap pixmap(area.size() * scale);
  pixmap.setDevicePixelRatio(scale);
  QPainter p(&pixmap);
  QLinearGradient fill(0, 0, 0, area.height());
  fill.setColorAt(0, QColor(238, 238, 238));
  fill.setColorAt(1, QColor(204, 204, 204));
  p.fillRect(area, fill);
  QFont font;
  font.setPixelSize(40);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(102, 102, 102));
  p.drawText(area, Qt::AlignCenter, QStringLiteral("Torvel"));
  return pixmap;
}

} // namespace

QString AboutVersionText() {
  // The literals are joined at compile time, so TORVEL_VERSION must itself be a string literal.
  return QStringLiteral("ver." TORVEL_VERSION "\nZIvoVodu Ver1.28");
}

QString ReadmePath(const QString &programFolder) {
  const QString beside = programFolder + QStringLiteral("/Readme.txt");
  const QString shared = programFolder + QStringLiteral("/../share/doc/torvel/Readme.txt");
  // The shared copy is chosen only when the one beside the program is missing. With neither
  // present the result is the path beside the program, which is then the one named in the message.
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
  ProgramFolder = QCoreApplication::applicationDirPath();

  auto *layout = new QVBoxLayout(this);
  auto *picture = new QLabel(this);
  picture->setPixmap(Picture(devicePixelRatioF()));
  picture->setAlignment(Qt::AlignCenter);
  layout->addWidget(picture);
  auto *versions = new QHBoxLayout;
  auto *icon = new QLabel(this);
  const QIcon programIcon = QApplication::windowIcon().isNull()
                                ? style()->standardIcon(QStyle::SP_FileIcon)
                                : QApplication::windowIcon();
  icon->setPixmap(programIcon.pixmap(QSize(32, 32), devicePixelRatioF()));
  versions->addWidget(icon);
  auto *texts = new QLabel(AboutVersionText(), this);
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

  // On a 1920 × 1080 area at the origin the centres are (959, 539) and (159, 119), so the box goes
  // to (800, 420).
  if (QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

namespace {

void TellNotOpened(TCoreServices &core, const QString &what) {
  core.Tell("\"" + what.toStdString() + "\"を開けませんでした");
}

} // namespace

void TVIForm::Open(const QUrl &url, const QString &what) {
  RunTelling(FCore, [&] {
    // An empty URL counts as a failure without OpenUrl being called; OpenReadme relies on this to
    // report a missing file.
    if (url.isEmpty() || !OpenUrl(url)) TellNotOpened(FCore, what);
  });
}

void TVIForm::OpenWebPage() {
  Open(QUrl(QString::fromLatin1(kWebPageUrl)), QString::fromLatin1(kWebPageUrl));
}

// The path is built from the program's own folder, never taken from text.
// Without an application for it (no launcher installed), Torvel shows it.
void TVIForm::OpenReadme() {
  const QString path = ReadmePath(ProgramFolder);
  if (!QFileInfo(path).isFile()) {
    Open(QUrl(), path); // said, as any file that does not open
    return;
  }
  // Starts true so that only a false returned by OpenUrl leads to the fallback window; an
  // exception leaves it unassigned.
  bool opened = true;
  RunTelling(FCore, [&] { opened = OpenUrl(QUrl::fromLocalFile(path)); });
  if (opened) return;
  // Must be set before the box closes, since ShowAbout reads it right after the modal run.
  FReadmeForWindow = path;
  accept();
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
    // Escape is accepted here because QDialog would reject on it; all three keys thus end the box
    // with the same result as CloseButton.
    accept();
    return;
  default:
    QDialog::keyPressEvent(event);
  }
}

void ShowAbout(TMain &main) {
  TCoreServices &core = main.Core();
  TVIForm form(core, &main);
  core.ShowModalFor(&form, &main);
  const QString readme = form.ReadmeForWindow();
  if (readme.isEmpty()) return;
  RunTelling(core, [&] {
    if (!core.CreateTMain(readme.toStdString())) TellNotOpened(core, readme);
  });
}
