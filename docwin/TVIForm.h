// TVIForm: the about box "アプリケーション情報". A borderless 320 × 240
// window on top at the screen's centre, shown modally over its document
// window. It shows the program's picture and icon, its version (the
// project's, as --version and the package say it) and the editor control's,
// and opens the program's web page and its Readme.txt with the desktop's
// default application; where none opens Readme.txt, the box closes and it
// opens in a Torvel window. Enter and Escape close it; a double click with
// Shift held says thank you.
#pragma once

#include "docwin/WebPage.h" // kWebPageUrl

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>

class QPushButton;
class TCoreServices;
class TMain;

// Where Readme.txt is looked for: beside the program, then in the shared
// documentation folder of an installed program (bin/../share/doc/torvel).
// The first that exists, else the first.
QString ReadmePath(const QString &programFolder);

// The version line of the box: the program's, then the editor control's.
QString AboutVersionText();

class TVIForm : public QDialog {
  Q_OBJECT
public:
  explicit TVIForm(TCoreServices &core, QWidget *parent = nullptr);

  // Opens a URL with the desktop's default application (QDesktopServices);
  // tests record instead.
  std::function<bool(const QUrl &)> OpenUrl;
  // Where Readme.txt is looked for from (ReadmePath): the program's folder.
  QString ProgramFolder;
  // The Readme.txt no application opened, for a Torvel window once the box
  // is closed (a window cannot open while the box is modal); empty when none.
  QString ReadmeForWindow() const { return FReadmeForWindow; }

  QPushButton *WebButton = nullptr;
  QPushButton *ReadmeButton = nullptr;
  QPushButton *CloseButton = nullptr;

  void OpenWebPage();
  void OpenReadme();

protected:
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  void Open(const QUrl &url, const QString &what);

  TCoreServices &FCore;
  QString FReadmeForWindow;
};

// The about button's command: the box, modally over `main`; afterwards the
// Readme.txt it could not hand to another application, in a new window.
void ShowAbout(TMain &main);
