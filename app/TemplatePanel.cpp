/*
 * Shows the core's template tree in a tree view with a tool bar and two context menus, and turns
 * the user's actions into changes of that tree. The tree is the authority: commands change it
 * first, and Refresh then brings the view into line. What the user does in the view itself goes
 * the other way, through the handlers ending in FromView. FSyncing is set while the panel updates
 * the view, because such updates can emit the same signals as the user's actions. FItems finds the
 * item of a node and fits only the tree revision kept in FShownRevision.
 */
#include "app/TemplatePanel.h"

#include "app/TemplateCore.h"
#include "app/TemplateIcons.h"
#include "plat/ErrorGuard.h"
#include "plat/qt/QtStrings.h"
#include "ui/DrawMenus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The item data under this role is the node's id; NodeOf reads it to get from an item back to the
// tree.
constexpr int NodeRole = Qt::UserRole;

const char DeleteQuestion[] =
    "現在選択されている項目を削除します\r\nグループを削除するとグループ内の項目も削除されます";

// Cuts the hint at the first bar: "削除|選択した項目を削除します" gives "削除". Without a bar, find returns npos
// and the whole text is kept.
QString ShortHint(const std::string &hint) {
  return plat::Utf8ToQString(hint.substr(0, hint.find('|')));
}

// A tool button drawn as its picture alone: 4 pixels in from the corner,
// one pixel higher, and one pixel up and left more while the pointer is
// over it and it is not pressed. A disabled button is drawn the usual way.
class TPictureButton : public QToolButton {
public:
  using QToolButton::QToolButton;

protected:
  void paintEvent(QPaintEvent *event) override {
    if (!isEnabled()) {
      QToolButton::paintEvent(event);
      return;
    }
    QPainter p(this);
    int offset = underMouse() && !isDown() ? 3 : 4;
    // The pixel ratio asks for a picture with enough pixels to stay sharp on a scaled screen.
    p.drawPixmap(offset, offset - 1, icon().pixmap(QSize(16, 16), devicePixelRatioF()));
  }
};

} // namespace

// ---- the tree view ----------------------------------------------------------

void TTagTreeView::mousePressEvent(QMouseEvent *event) {
  QPoint pos = event->position().toPoint();
  // A press at x 0 to 9, or where there is no node, drops the selection. This comes before the
  // base class handles the press, so whatever that selects remains.
  if (pos.x() <= 9 || !indexAt(pos).isValid()) clearSelection();
  QTreeWidget::mousePressEvent(event);
}

void TTagTreeView::focusOutEvent(QFocusEvent *event) {
  QTreeWidget::focusOutEvent(event);
  // Set by MoveTo, since changing the parent can take the focus away although the user did not
  // leave the tree.
  if (KeepSelectionOnFocusOut) return;
  // Switching to another window or opening a menu keeps the selection; the commands of the context
  // menu work on it.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
    return;
  QWidget *next = QApplication::focusWidget();
  if (next && isAncestorOf(next)) return; // the caption editor
  // The view reports this like a click on empty ground, so SelectionFromView empties the tree's
  // selection as well.
  clearSelection();
}

void TTagTreeView::keyPressEvent(QKeyEvent *event) {
  // While a caption is being edited, Enter belongs to the editor; otherwise it inserts the
  // selected template through CmdInsert.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      state() != QAbstractItemView::EditingState) {
    emit EnterPressed();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

// ---- the tool bar -----------------------------------------------------------

TTemplateToolBar::TTemplateToolBar(QWidget *parent) : QWidget(parent) {
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 3);
  layout->setSpacing(0);
  // The stretch stays the last entry of the layout and pushes the buttons to the left.
  layout->addStretch(1);
}

QToolButton *TTemplateToolBar::AddButton(const char *objectName, int picture,
                                         const std::string &hint) {
  auto *button = new TPictureButton(this);
  button->setObjectName(objectName);
  button->setIcon(TemplatePictureIcon(static_cast<TemplatePicture>(picture)));
  button->setFixedSize(23, 22);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setToolTip(ShortHint(hint));
  // The full hint is kept on the button for eventFilter; the tool tip shows only its short half.
  button->setProperty("hint", plat::Utf8ToQString(hint));
  button->installEventFilter(this);
  auto *box = static_cast<QHBoxLayout *>(layout());
  // Inserts before the stretch: the first button goes to index 0, the next to index 1, so buttons
  // stand in the order of the calls.
  box->insertWidget(box->count() - 1, button);
  return button;
}

bool TTemplateToolBar::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Enter)
    emit HintChanged(watched->property("hint").toString().toStdString());
  else if (event->type() == QEvent::Leave)
    emit HintChanged({});
  // The events are only watched, not consumed; the buttons still need them to draw their state
  // under the pointer.
  return QWidget::eventFilter(watched, event);
}

void TTemplateToolBar::paintEvent(QPaintEvent *) {
  QPainter p(this);
  // Both lines lie in the 3 pixel bottom margin set by the constructor: at a height of 25 they are
  // drawn at y 22 and 24, clear of the buttons.
  int bottom = height() - 1;
  p.setPen(palette().color(QPalette::Dark));
  p.drawLine(0, bottom - 2, width() - 1, bottom - 2);
  p.setPen(palette().color(QPalette::Base));
  p.drawLine(0, bottom, width() - 1, bottom);
}

// ---- the panel --------------------------------------------------------------

TTemplatePanel::TTemplatePanel(TTemplateCore &core, QWidget *parent)
    : QWidget(parent), FCore(core) {
  setObjectName("Panel1");
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildToolBar();
  layout->addWidget(ToolBar2);

  TagTreeView = new TTagTreeView(this);
  TagTreeView->setObjectName("TagTreeView");
  TagTreeView->setHeaderHidden(true);
  TagTreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Only the edit key starts a rename from the view, which leaves the double click free to insert
  // a template.
  TagTreeView->setEditTriggers(QAbstractItemView::EditKeyPressed);
  TagTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
  TagTreeView->setIconSize(QSize(16, 16));
  layout->addWidget(TagTreeView, 1);
  BuildMenus();

  connect(TagTreeView, &QTreeWidget::itemSelectionChanged, this,
          [this] { Guard([&] { SelectionFromView(); }); });
  connect(TagTreeView, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem *item) { Guard([&] { ExpansionFromView(item, true); }); });
  connect(TagTreeView, &QTreeWidget::itemCollapsed, this,
          [this](QTreeWidgetItem *item) { Guard([&] { ExpansionFromView(item, false); }); });
  connect(TagTreeView, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem *item) { Guard([&] { CaptionFromView(item); }); });
  connect(TagTreeView, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *item) { Guard([&] { DoubleClicked(item); }); });
  connect(TagTreeView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { Guard([&] { ShowMenu(pos); }); });
  connect(TagTreeView, &TTagTreeView::EnterPressed, this, [this] { Guard([&] { CmdInsert(); }); });
  // Has to come last: it ends in UpdateTools, which uses the buttons, and it fills the view made
  // above.
  Refresh();
}

// Signal handlers run through here because an exception must not pass through Qt's event dispatch;
// the message goes to the core's Tell.
template <class F> void TTemplatePanel::Guard(F &&f) {
  plat::RunReporting(f, [this](const std::string &text) { FCore.Tell(text); });
}

TemplateTree &TTemplatePanel::Tree() const {
  return FCore.Templates().Tree;
}

void TTemplatePanel::BuildToolBar() {
  ToolBar2 = new TTemplateToolBar(this);
  ToolBar2->setObjectName("ToolBar2");
  // One row ties together the panel's field, the picture, the hint and the command, so a new
  // button needs a row here and a member to hold it.
  struct Button {
    QToolButton *TTemplatePanel::*field;
    const char *name;
    int picture;
    const char *hint;
    void (TTemplatePanel::*command)();
  };
  const Button buttons[] = {
      {&TTemplatePanel::NNB, "NNB", tpNewTemplate,
       "新規テンプレート|新しくテンプレートを登録します", &TTemplatePanel::CmdNewTemplate},
      {&TTemplatePanel::NGB, "NGB", tpNewGroup, "新規グループ|グループを作成します",
       &TTemplatePanel::CmdNewGroup},
      {&TTemplatePanel::ToolButton5, "ToolButton5", tpUp, "上へ移動|選択した項目を上へ移動します",
       &TTemplatePanel::CmdMoveUp},
      {&TTemplatePanel::ToolButton12, "ToolButton12", tpDown,
       "下へ移動|選択した項目を下へ移動します", &TTemplatePanel::CmdMoveDown},
      {&TTemplatePanel::DNB, "DNB", tpDelete, "削除|選択した項目を削除します",
       &TTemplatePanel::CmdDelete},
  };
  for (const Button &b : buttons) {
    QToolButton *button = ToolBar2->AddButton(b.name, b.picture, b.hint);
    this->*b.field = button;
    // Copied because the lambda outlives the table, which is gone when this method returns.
    auto command = b.command;
    connect(button, &QToolButton::clicked, this,
            [this, command] { Guard([&] { (this->*command)(); }); });
  }
  connect(ToolBar2, &TTemplateToolBar::HintChanged, this,
          [this](const std::string &hint) { Guard([&] { FCore.ShowHint(hint); }); });
}

void TTemplatePanel::BuildMenus() {
  // Adds an entry whose command runs under Guard, and returns the action so that MenuAt can hide
  // some of them later.
  auto add = [this](QMenu *menu, const char *caption, void (TTemplatePanel::*command)()) {
    QAction *action = menu->addAction(plat::Utf8ToQString(caption));
    connect(action, &QAction::triggered, this,
            [this, command] { Guard([&] { (this->*command)(); }); });
    return action;
  };
  TLM = new TDrawPopupMenu(this);
  TLM->setObjectName("TLM");
  // The text after the tab is only displayed as the key; the key press itself is handled by the
  // tree view's EnterPressed.
  FInsert = add(TLM, "挿入(&P)\tEnter", &TTemplatePanel::CmdInsert);
  TLM->setDefaultAction(FInsert);
  FToClipboard = add(TLM, "内容をクリップボードへ(&B)", &TTemplatePanel::CmdToClipboard);
  FSeparator1 = TLM->addSeparator();
  FEdit = add(TLM, "編集(&E)", &TTemplatePanel::CmdEdit);
  add(TLM, "名前の変更(&M)", &TTemplatePanel::CmdRename);
  TLM->addSeparator();
  add(TLM, "削除(&D)", &TTemplatePanel::CmdDelete);

  // The menu for empty ground, where no node is selected.
  TLM2 = new TDrawPopupMenu(this);
  TLM2->setObjectName("TLM2");
  add(TLM2, "新規テンプレート(&N)", &TTemplatePanel::CmdNewTemplate);
  add(TLM2, "新規グループ(&G)", &TTemplatePanel::CmdNewGroup);
  add(TLM2, "全て展開(&X)", &TTemplatePanel::CmdExpandAll);
  add(TLM2, "全て縮小(&C)", &TTemplatePanel::CmdCollapseAll);
}

// ---- showing the tree -------------------------------------------------------

void TTemplatePanel::Refresh() {
  // A different revision means the items may no longer match the nodes. With the same revision
  // they are kept, and only selection, expansion and pictures are set again.
  if (Tree().Revision() != FShownRevision)
    Rebuild();
  else
    ShowSelectionAndExpansion();
}

void TTemplatePanel::Rebuild() {
  FSyncing = true;
  // Deletes the items, so the pointers in FItems must go with them.
  TagTreeView->clear();
  FItems.clear();
  const TemplateTree &tree = Tree();
  auto make = [&](NodeId id) {
    auto *item = new QTreeWidgetItem;
    item->setText(0, plat::SjisToQString(tree.Caption(id)));
    item->setData(0, NodeRole, id);
    // Without this flag neither the edit key nor editItem could open the caption editor.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setIcon(0, TemplatePictureIcon(tree.IsTemplate(id) ? tpTemplate : tpGroupClosed));
    FItems[id] = item;
    return item;
  };
  QList<QTreeWidgetItem *> top;
  // The view shows two levels: the nodes at the top and the children of each. The items are built
  // apart from the view and added in one go.
  for (NodeId id : tree.Children(TemplateTree::None)) {
    QTreeWidgetItem *item = make(id);
    for (NodeId child : tree.Children(id))
      item->addChild(make(child));
    top.append(item);
  }
  TagTreeView->addTopLevelItems(top);
  FShownRevision = tree.Revision();
  // FSyncing is a plain flag, not a counter: the next call sets it and clears it again by itself.
  FSyncing = false;
  ShowSelectionAndExpansion();
}

// Copies selection, expansion and group pictures from the tree to existing items. It expects an
// item for each selected node, so after nodes were added or removed go through Refresh instead.
void TTemplatePanel::ShowSelectionAndExpansion() {
  FSyncing = true;
  const TemplateTree &tree = Tree();
  TagTreeView->clearSelection();
  for (auto &[id, item] : FItems) {
    bool expanded = tree.Expanded(id);
    if (item->childCount() > 0) item->setExpanded(expanded);
    if (!tree.IsTemplate(id))
      item->setIcon(0, TemplatePictureIcon(expanded ? tpGroupOpen : tpGroupClosed));
  }
  for (NodeId id : tree.Selection())
    ItemOf(id)->setSelected(true);
  if (NodeId primary = tree.Primary(); primary != TemplateTree::None) {
    QTreeWidgetItem *item = ItemOf(primary);
    // NoUpdate makes the item current without touching the selection that was just set.
    TagTreeView->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    // Scrolling to a node inside a collapsed group would expand the group.
    if (!item->parent() || item->parent()->isExpanded()) TagTreeView->scrollToItem(item);
  }
  FSyncing = false;
  UpdateTools();
}

// Gives nullptr for an id that has no item, which includes None; CmdRename relies on that.
QTreeWidgetItem *TTemplatePanel::ItemOf(NodeId id) const {
  auto it = FItems.find(id);
  return it == FItems.end() ? nullptr : it->second;
}

TTemplatePanel::NodeId TTemplatePanel::NodeOf(const QTreeWidgetItem *item) const {
  return item ? item->data(0, NodeRole).toInt() : TemplateTree::None;
}

// The buttons for a new template and a new group are left alone here, as they need no selection.
void TTemplatePanel::UpdateTools() {
  TemplateTree::ToolState tools = Tree().Tools();
  ToolButton5->setEnabled(tools.Up);
  ToolButton12->setEnabled(tools.Down);
  DNB->setEnabled(tools.Delete);
}

// ---- what the user does in the view -----------------------------------------

void TTemplatePanel::SelectionFromView() {
  if (FSyncing) return;
  std::vector<NodeId> selected;
  for (QTreeWidgetItem *item : TagTreeView->selectedItems())
    selected.push_back(NodeOf(item));
  QTreeWidgetItem *current = TagTreeView->currentItem();
  // The current item counts as the primary node only while it is selected. A Ctrl+click that
  // deselects it leaves it current, and the primary becomes None.
  Tree().SetSelection(selected,
                      current && current->isSelected() ? NodeOf(current) : TemplateTree::None);
  UpdateTools();
  FCore.TemplateSelectionChanged();
}

void TTemplatePanel::ExpansionFromView(QTreeWidgetItem *item, bool expanded) {
  if (FSyncing) return;
  NodeId id = NodeOf(item);
  // Unlike a rename, opening or closing a group does not call WriteT.
  Tree().SetExpanded(id, expanded);
  FSyncing = true; // a new picture is no change of the caption
  if (!Tree().IsTemplate(id))
    item->setIcon(0, TemplatePictureIcon(expanded ? tpGroupOpen : tpGroupClosed));
  FSyncing = false;
}

// The in-place editor ended: an empty caption keeps the old one; the tree
// is written either way.
void TTemplatePanel::CaptionFromView(QTreeWidgetItem *item) {
  if (FSyncing) return;
  NodeId id = NodeOf(item);
  QString shown = plat::SjisToQString(Tree().Caption(id));
  // The signal comes for other changes of an item too, and also when the editor closed with the
  // same text; neither is a rename.
  if (item->text(0) == shown) return;
  if (!Tree().Rename(id, plat::QStringToSjis(item->text(0)))) {
    FSyncing = true;
    item->setText(0, shown);
    FSyncing = false;
  }
  FShownRevision = Tree().Revision(); // the view shows it already
  FCore.WriteT();
}

void TTemplatePanel::DoubleClicked(QTreeWidgetItem *item) {
  NodeId id = NodeOf(item);
  // A double click on a group does nothing here and is left to the view, which opens or closes the
  // group.
  if (item && item->isSelected() && Tree().IsTemplate(id)) FCore.ExpandTemplate(id, false);
}

QMenu *TTemplatePanel::MenuAt(const QPoint &pos) {
  // Clearing runs SelectionFromView at once, so the primary read next is already None and the menu
  // for empty ground is chosen.
  if (!TagTreeView->itemAt(pos)) TagTreeView->clearSelection();
  NodeId primary = Tree().Primary();
  if (primary == TemplateTree::None) return TLM2;
  bool tmpl = Tree().IsTemplate(primary);
  // For a group this hides inserting, copying, the first separator and editing, and leaves
  // renaming and deleting.
  for (QAction *a : {FInsert, FToClipboard, FSeparator1, FEdit})
    a->setVisible(tmpl);
  return TLM;
}

void TTemplatePanel::ShowMenu(const QPoint &pos) {
  // popup returns at once; the chosen command runs later from its action's signal. The position is
  // relative to the viewport, not to the whole view.
  MenuAt(pos)->popup(TagTreeView->viewport()->mapToGlobal(pos));
}

// ---- commands ---------------------------------------------------------------

void TTemplatePanel::CmdNewTemplate() {
  FCore.OpenTemplateDialog(TemplateTree::None);
}

void TTemplatePanel::CmdNewGroup() {
  NodeId group = Tree().NewGroup();
  // Creates the item of the new group, which editItem needs.
  Refresh();
  TagTreeView->editItem(ItemOf(group));
  // editItem only opens the editor, so the group is written under its first caption now, and
  // CaptionFromView writes again once the user has changed it.
  FCore.WriteT();
}

void TTemplatePanel::CmdMoveUp() {
  Tree().MoveUp();
  Refresh();
  FCore.WriteT();
}

void TTemplatePanel::CmdMoveDown() {
  Tree().MoveDown();
  Refresh();
  FCore.WriteT();
}

void TTemplatePanel::CmdDelete() {
  // With nothing selected there is no question and no write.
  if (Tree().SelectionCount() == 0) return;
  if (FCore.Ask(DeleteQuestion, {"はい", "キャンセル"}, 1) == 1) {
    Tree().DeleteSelection();
    Refresh();
    // Refresh works under FSyncing, so SelectionFromView stays silent and the dialogs have to be
    // told here.
    FCore.TemplateSelectionChanged();
  }
  // Reached after either answer, so the tree is written even when nothing was deleted.
  FCore.WriteT();
}

void TTemplatePanel::CmdRename() {
  if (QTreeWidgetItem *item = ItemOf(Tree().Primary())) TagTreeView->editItem(item);
}

void TTemplatePanel::CmdInsert() {
  NodeId node = Tree().Primary();
  // Enter gets here with a group or nothing selected as well, and both are passed over.
  if (node != TemplateTree::None && Tree().IsTemplate(node)) FCore.ExpandTemplate(node, false);
}

void TTemplatePanel::CmdToClipboard() {
  NodeId node = Tree().Primary();
  if (node != TemplateTree::None && Tree().IsTemplate(node)) FCore.ExpandTemplate(node, true);
}

void TTemplatePanel::CmdEdit() {
  NodeId node = Tree().Primary();
  if (node != TemplateTree::None && Tree().IsTemplate(node)) FCore.OpenTemplateDialog(node);
}

void TTemplatePanel::CmdExpandAll() {
  Tree().ExpandAll();
  // Only the expansion changed, so the items are kept and just brought up to date.
  ShowSelectionAndExpansion();
}

void TTemplatePanel::CmdCollapseAll() {
  Tree().CollapseAll();
  ShowSelectionAndExpansion();
}

// ---- moving between windows -------------------------------------------------

void TTemplatePanel::MoveTo(QWidget *host) {
  // A null host, or the one the panel is already in, changes nothing.
  if (!host || parentWidget() == host) return;
  // The tree and the view are both told of the move before the parent changes, and released only
  // after show, so that the loss of focus in between does not clear the selection.
  Tree().SetPanelMoving(true);
  TagTreeView->KeepSelectionOnFocusOut = true;
  if (QLayout *layout = host->layout())
    layout->addWidget(this);
  else
    setParent(host);
  // Qt hides a widget when its parent changes, so it has to be shown again.
  show();
  TagTreeView->KeepSelectionOnFocusOut = false;
  Tree().SetPanelMoving(false);
}
