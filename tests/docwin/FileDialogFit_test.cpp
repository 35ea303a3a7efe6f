#include "docwin/FileDialogFit.h"

#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QSettings>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

namespace {

// The texts of the size, type and date columns are whole: each fits its
// column, in Japanese where Qt's translation is installed (bytes are
// "バイト" there), else in English, where "plain text document" is already
// wider than the type column Qt makes.
TEST(FileDialogFit, TheSizeTypeAndDateColumnsHoldTheirTexts) {
  QTranslator japanese;
  if (japanese.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&japanese);
  TempDir dir;
  // Qt's remembered column widths of other dialogs (QtProject.conf) stay out.
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(dir.File("qt")));
  WriteBytes(dir.File("a.txt"), "15 bytes of text");
  WriteBytes(dir.File("b.txt"), std::string(4000, 'x'));
  QFileDialog dialog(nullptr, "t", QString::fromStdString(dir.Path));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  FitFileDialogColumns(dialog);
  dialog.show();
  auto *tree = dialog.findChild<QTreeView *>("treeView");
  auto *model = dialog.findChild<QFileSystemModel *>("qt_filesystem_model");
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(model, nullptr);
  const QModelIndex root = tree->rootIndex();
  const QFontMetrics metrics(tree->font());
  auto allFit = [&] {
    if (model->rowCount(root) < 2) return false;
    for (int row = 0; row < model->rowCount(root); ++row)
      for (int column = 1; column <= 3; ++column) {
        const QString text = model->index(row, column, root).data().toString();
        if (text.isEmpty() ||
            metrics.horizontalAdvance(text) >= tree->header()->sectionSize(column))
          return false;
      }
    return true;
  };
  EXPECT_TRUE(QTest::qWaitFor(allFit, 10000))
      << model->index(0, 1, root).data().toString().toStdString() << " / "
      << model->index(0, 2, root).data().toString().toStdString() << ": "
      << tree->header()->sectionSize(1) << ", " << tree->header()->sectionSize(2);
  QApplication::removeTranslator(&japanese);
}

} // namespace
