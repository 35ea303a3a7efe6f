#include "docwin/FileDialogFit.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

// The columns after the name: size, type, date.
void WidenColumns(QFileDialog &dialog, QTreeView &tree) {
  QHeaderView *header = tree.header();
  int grown = 0;
  for (int column = 1; column < header->count(); ++column) {
    if (header->isSectionHidden(column)) continue;
    // Public through the base class; the tree view's own (visible rows).
    const QAbstractItemView &view = tree;
    const int wanted = std::max(view.sizeHintForColumn(column), header->sectionSizeHint(column));
    if (header->sectionSize(column) >= wanted) continue;
    grown += wanted - header->sectionSize(column);
    header->resizeSection(column, wanted);
  }
  // The name column keeps its room: the dialog grows by what the others took
  // from the view, as far as the screen allows.
  const int over = header->length() - tree.viewport()->width();
  if (grown > 0 && over > 0) dialog.resize(dialog.width() + std::min(grown, over), dialog.height());
}

// The places on the left ("コンピュータ", the home folder) whole too.
void WidenPlaces(QFileDialog &dialog) {
  auto *places = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
  auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
  if (!places || !splitter || splitter->count() < 2) return;
  const QAbstractItemView &view = *places;
  const int wanted = view.sizeHintForColumn(0) + 2 * places->frameWidth() + 4;
  QList<int> sizes = splitter->sizes();
  if (sizes[0] >= wanted) return;
  sizes[1] = std::max(0, sizes[1] - (wanted - sizes[0]));
  sizes[0] = wanted;
  splitter->setSizes(sizes);
}

} // namespace

void FitFileDialogColumns(QFileDialog &dialog) {
  WidenPlaces(dialog);
  auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
  auto *model = dialog.findChild<QFileSystemModel *>(QStringLiteral("qt_filesystem_model"));
  if (!tree || !model) return;
  QPointer<QFileDialog> alive(&dialog);
  // Entries arrive from a thread of the model's own, in batches: each batch
  // is measured once it is in the view.
  auto later = [alive, tree] {
    QTimer::singleShot(0, tree, [alive, tree] {
      if (alive) WidenColumns(*alive, *tree);
    });
  };
  QObject::connect(model, &QFileSystemModel::directoryLoaded, tree, later);
  QObject::connect(model, &QAbstractItemModel::rowsInserted, tree, later);
  QObject::connect(model, &QAbstractItemModel::layoutChanged, tree, later);
  WidenColumns(dialog, *tree);
}
