// torvel: for now one plain window holding the editor control, with the file
// named on the command line loaded as Shift-JIS.
#include "ui/DialogSeam.h"
#include "ui/SonEditWidget.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <string>

namespace {

QString CaptionFor(const QString &path) {
  return path.isEmpty() ? QStringLiteral("Torvel")
                        : QFileInfo(path).fileName() + QStringLiteral(" on Torvel");
}

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  auto *edit = new TSonEditWidget(&window);
  window.setCentralWidget(edit);
  window.resize(960, 640);

  QString path;
  if (argc > 1 && std::string(argv[1]) != "#") {
    path = QString::fromLocal8Bit(argv[1]);
    if (!edit->Edit().LoadFromFile(argv[1])) {
      TDialogSeam::Tell("\"" + QFileInfo(path).fileName().toStdString() + "\"が開けません");
      path.clear();
    }
  }
  window.setWindowTitle(CaptionFor(path));
  window.show();
  edit->setFocus();
  return app.exec();
}
