// The program's web page, and the picture on the side bar's page "保存設定"
// that opens it in the browser when clicked.
#pragma once

#include <QLabel>
#include <QUrl>

#include <functional>
#include <string>

// The program's web page: fixed here, never read from a setting or a file.
inline constexpr char kWebPageUrl[] = "https://github.com/torvel-editor/torvel";

// The program's picture; a click (the left button released over it) opens
// the web page with the desktop's default application. One that does not
// open is told.
class TWebPagePicture : public QLabel {
  Q_OBJECT
public:
  explicit TWebPagePicture(std::function<void(const std::string &)> tell,
                           QWidget *parent = nullptr);

  // Opens a URL (QDesktopServices); tests record instead.
  std::function<bool(const QUrl &)> OpenUrl;
  void Open();

protected:
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  std::function<void(const std::string &)> FTell;
};
