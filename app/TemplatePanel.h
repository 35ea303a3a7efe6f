// The template panel of the core window (Panel1): a small tool bar over the
// template tree. It belongs to the core window and is lent to the active
// document window's side-bar page "テンプレート".
//
// The panel is a view of the core's TemplateTree: every command goes to the
// tree, which decides, and the view is refreshed from it. Selection and
// expansion made in the view are handed to the tree as they happen.
#pragma once

#include "model/Templates.h"

#include <QTreeWidget>
#include <QWidget>

#include <string>
#include <unordered_map>

class QMenu;
class QToolButton;
class TTemplateCore;

// The tree view: the selection goes when the keyboard focus leaves for
// another control of the same window (not when another window becomes
// active, a menu opens or the view's own caption editor starts).
class TTagTreeView : public QTreeWidget {
  Q_OBJECT
public:
  using QTreeWidget::itemFromIndex;
  using QTreeWidget::QTreeWidget;
  bool KeepSelectionOnFocusOut = false; // set while the panel moves

signals:
  void EnterPressed();

protected:
  // A press on empty space, or within 9 pixels of the left edge, clears the
  // selection (the arrow of a group still opens or closes it).
  void mousePressEvent(QMouseEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
};

// The tool bar: its buttons are pictures without a frame; a line in the
// button-shadow colour runs two pixels above its bottom edge and a line in
// the tree's background colour on its last row.
class TTemplateToolBar : public QWidget {
  Q_OBJECT
public:
  explicit TTemplateToolBar(QWidget *parent = nullptr);
  QToolButton *AddButton(const char *objectName, int picture, const std::string &hint);

protected:
  void paintEvent(QPaintEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

signals:
  void HintChanged(const std::string &hint);
};

class TTemplatePanel : public QWidget {
  Q_OBJECT
public:
  using NodeId = TemplateTree::NodeId;

  explicit TTemplatePanel(TTemplateCore &core, QWidget *parent = nullptr);

  TTemplateToolBar *ToolBar2 = nullptr;
  QToolButton *NNB = nullptr;          // new template
  QToolButton *NGB = nullptr;          // new group
  QToolButton *ToolButton5 = nullptr;  // up
  QToolButton *ToolButton12 = nullptr; // down
  QToolButton *DNB = nullptr;          // delete
  TTagTreeView *TagTreeView = nullptr;
  QMenu *TLM = nullptr;  // node menu
  QMenu *TLM2 = nullptr; // tree menu

  // Shows the tree again: rebuilt when its structure or a caption changed,
  // else only its selection and expansion.
  void Refresh();
  // The view's item of a node, and the node of an item.
  QTreeWidgetItem *ItemOf(NodeId id) const;
  NodeId NodeOf(const QTreeWidgetItem *item) const;

  // Moves the panel into `host`'s layout (or makes it a child of `host`
  // without one), keeping the tree, its selection and its expansion.
  void MoveTo(QWidget *host);

  // The commands of the tool bar and the menus.
  void CmdNewTemplate();
  void CmdNewGroup();
  void CmdMoveUp();
  void CmdMoveDown();
  void CmdDelete();
  void CmdRename();
  void CmdInsert();
  void CmdToClipboard();
  void CmdEdit();
  void CmdExpandAll();
  void CmdCollapseAll();

  // Opens the menu a right click at `pos` (in the view's viewport) opens.
  QMenu *MenuAt(const QPoint &pos);

private:
  template <class F> void Guard(F &&f);
  TemplateTree &Tree() const;
  void BuildToolBar();
  void BuildMenus();
  void Rebuild();
  void ShowSelectionAndExpansion();
  void UpdateTools();
  void SelectionFromView();
  void ExpansionFromView(QTreeWidgetItem *item, bool expanded);
  void CaptionFromView(QTreeWidgetItem *item);
  void DoubleClicked(QTreeWidgetItem *item);
  void ShowMenu(const QPoint &pos);

  TTemplateCore &FCore;
  std::unordered_map<NodeId, QTreeWidgetItem *> FItems;
  unsigned FShownRevision = ~0u;
  bool FSyncing = false; // the view is being set from the tree
  QAction *FInsert = nullptr;
  QAction *FToClipboard = nullptr;
  QAction *FSeparator1 = nullptr;
  QAction *FEdit = nullptr;
};
