/*
 * Keeps the template tree and carries out the panel's commands on it. A node's id is its index in
 * FNodes; deleting only marks the entry dead, so other ids hold until Clear. The order lives in
 * FTop and the Children lists, which must agree with each node's Parent, so Add, MoveTo and Delete
 * change both sides together. Each node owns an entry of FRecords, and freed entries are handed
 * out again through FFreeRecords. Most commands begin at the selection and end in those three
 * methods, which also raise FRevision.
 */
#include "model/Templates.h"

#include "plat/CodePage.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

std::string Sjis(std::string_view utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

} // namespace

const std::string &NewGroupCaption() {
  static const std::string caption = Sjis("新規グループ");
  return caption;
}

const std::string &DefaultGroupCaption() {
  static const std::string caption = Sjis("デフォルト");
  return caption;
}

const std::string &UntitledCaption() {
  static const std::string caption = Sjis("名称未設定");
  return caption;
}

// ---- structure ----

TemplateTree::Node &TemplateTree::At(NodeId id) {
  // Shares the const version's check; casting the const away is allowed because this object is not
  // const here.
  return const_cast<Node &>(std::as_const(*this).At(id));
}

const TemplateTree::Node &TemplateTree::At(NodeId id) const {
  // None, being -1, fails this test too, so callers must handle the top level before they come
  // here.
  if (!Exists(id)) throw std::out_of_range("TemplateTree: no node " + std::to_string(id));
  return FNodes[static_cast<std::size_t>(id)];
}

bool TemplateTree::Exists(NodeId id) const {
  return id >= 0 && static_cast<std::size_t>(id) < FNodes.size() &&
         FNodes[static_cast<std::size_t>(id)].Alive;
}

void TemplateTree::Clear() {
  // Loops over a copy, since Delete erases each node from FTop itself.
  for (NodeId id : std::vector<NodeId>(FTop))
    Delete(id);
  // Ids start again at 0, so an id kept from before may now name another node. FRevision goes on
  // counting, so that a view still notices the change.
  FNodes.clear();
  FSelected.clear();
  FPrimary = None;
  ++FRevision;
}

TemplateTree::NodeId TemplateTree::Add(NodeId parent, std::string caption, TTagData data) {
  // Checked before a record is taken, so a bad parent throws with the tree unchanged.
  if (parent != None) At(parent); // checks it
  Node node;
  node.Caption = std::move(caption);
  node.Record = NewRecord(std::move(data));
  node.Parent = parent;
  node.Alive = true;
  NodeId id = static_cast<NodeId>(FNodes.size());
  // This may move every Node in memory, so the parent's Children are looked up only afterwards; a
  // reference taken earlier could dangle.
  FNodes.push_back(std::move(node));
  (parent == None ? FTop : At(parent).Children).push_back(id);
  ++FCount;
  ++FRevision;
  return id;
}

TemplateTree::NodeId TemplateTree::Parent(NodeId id) const {
  return At(id).Parent;
}

const std::vector<TemplateTree::NodeId> &TemplateTree::Children(NodeId id) const {
  return id == None ? FTop : At(id).Children;
}

std::vector<TemplateTree::NodeId> &TemplateTree::Siblings(NodeId id) {
  NodeId parent = At(id).Parent;
  return parent == None ? FTop : At(parent).Children;
}

int TemplateTree::Level(NodeId id) const {
  int level = 0;
  for (NodeId p = At(id).Parent; p != None; p = At(p).Parent)
    ++level;
  return level;
}

void TemplateTree::Walk(const std::vector<NodeId> &level, std::vector<NodeId> &out) const {
  for (NodeId id : level) {
    out.push_back(id);
    Walk(At(id).Children, out);
  }
}

std::vector<TemplateTree::NodeId> TemplateTree::InTreeOrder() const {
  std::vector<NodeId> out;
  out.reserve(FCount);
  Walk(FTop, out);
  return out;
}

const std::string &TemplateTree::Caption(NodeId id) const {
  return At(id).Caption;
}

const TTagData &TemplateTree::Data(NodeId id) const {
  return *FRecords[static_cast<std::size_t>(At(id).Record)];
}

int TemplateTree::Record(NodeId id) const {
  return At(id).Record;
}

bool TemplateTree::RecordInUse(int record) const {
  return record >= 0 && static_cast<std::size_t>(record) < FRecords.size() &&
         FRecords[static_cast<std::size_t>(record)].has_value();
}

// A new record takes the lowest free entry, or a new one at the end.
int TemplateTree::NewRecord(TTagData data) {
  // The set is sorted, so its first element is the lowest free index.
  if (!FFreeRecords.empty()) {
    int record = *FFreeRecords.begin();
    FFreeRecords.erase(FFreeRecords.begin());
    FRecords[static_cast<std::size_t>(record)] = std::move(data);
    return record;
  }
  FRecords.push_back(std::move(data));
  return static_cast<int>(FRecords.size()) - 1;
}

// A freed entry becomes free; free entries at the end of the table go.
void TemplateTree::FreeRecord(int record) {
  FRecords[static_cast<std::size_t>(record)].reset();
  FFreeRecords.insert(record);
  // With record 1 already free, freeing 2 of the records 0 to 2 drops both and leaves a table of
  // one. The indexes leave FFreeRecords as well, or NewRecord would write past the end.
  while (!FRecords.empty() && !FRecords.back().has_value()) {
    FFreeRecords.erase(static_cast<int>(FRecords.size()) - 1);
    FRecords.pop_back();
  }
}

void TemplateTree::Delete(NodeId id) {
  Node &node = At(id);
  // A copy again: each child takes itself out of node.Children. The reference `node` stays good,
  // as deleting never resizes FNodes.
  for (NodeId child : std::vector<NodeId>(node.Children))
    Delete(child);
  std::vector<NodeId> &siblings = Siblings(id);
  siblings.erase(std::find(siblings.begin(), siblings.end(), id));
  if (!FPanelMoving) FreeRecord(node.Record);
  node.Alive = false;
  node.Children.clear();
  FSelected.erase(id);
  if (FPrimary == id) FPrimary = None;
  --FCount;
  ++FRevision;
}

std::size_t TemplateTree::IndexOf(NodeId id) const {
  NodeId parent = At(id).Parent;
  const std::vector<NodeId> &siblings = Children(parent);
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), id) -
                                  siblings.begin());
}

void TemplateTree::MoveTo(NodeId id, NodeId parent, std::size_t index) {
  std::vector<NodeId> &from = Siblings(id);
  // IndexOf looks in the list of the current Parent, so the node must be found before Parent is
  // changed below.
  from.erase(from.begin() + static_cast<std::ptrdiff_t>(IndexOf(id)));
  std::vector<NodeId> &to = parent == None ? FTop : At(parent).Children;
  // The index counts without the moved node, even within one list, and one past the end appends.
  to.insert(to.begin() + static_cast<std::ptrdiff_t>(std::min(index, to.size())), id);
  At(id).Parent = parent;
  ++FRevision;
}

// ---- expansion ----

bool TemplateTree::Expanded(NodeId id) const {
  return At(id).Expanded;
}

void TemplateTree::SetExpanded(NodeId id, bool expanded) {
  At(id).Expanded = expanded;
}

void TemplateTree::ExpandAll() {
  for (Node &node : FNodes)
    if (node.Alive) node.Expanded = true;
}

void TemplateTree::CollapseAll() {
  for (Node &node : FNodes)
    if (node.Alive) node.Expanded = false;
}

void TemplateTree::MakeVisible(NodeId id) {
  // Starts at the parent: the node's own expansion is left alone.
  for (NodeId p = At(id).Parent; p != None; p = At(p).Parent)
    At(p).Expanded = true;
}

// ---- selection ----

void TemplateTree::SetSelection(const std::vector<NodeId> &selected, NodeId primary) {
  FSelected.clear();
  // Ids of deleted nodes are dropped, and the set merges duplicates.
  for (NodeId id : selected)
    if (Exists(id)) FSelected.insert(id);
  // A primary outside the selection is forgotten; Primary() then falls back to the first selected
  // node in tree order.
  FPrimary = FSelected.count(primary) ? primary : None;
}

void TemplateTree::SelectOnly(NodeId id) {
  SetSelection({id}, id);
}

void TemplateTree::ClearSelection() {
  FSelected.clear();
  FPrimary = None;
}

bool TemplateTree::Selected(NodeId id) const {
  return FSelected.count(id) > 0;
}

std::vector<TemplateTree::NodeId> TemplateTree::Selection() const {
  std::vector<NodeId> out;
  if (FSelected.empty()) return out;
  for (NodeId id : InTreeOrder())
    if (FSelected.count(id)) out.push_back(id);
  return out;
}

TemplateTree::NodeId TemplateTree::Primary() const {
  if (FPrimary != None) return FPrimary;
  std::vector<NodeId> selection = Selection();
  return selection.empty() ? None : selection.front();
}

bool TemplateTree::OneTemplateSelected() const {
  return FSelected.size() == 1 && IsTemplate(*FSelected.begin());
}

TemplateTree::ToolState TemplateTree::Tools() const {
  bool one = FSelected.size() == 1;
  return {one, one, !FSelected.empty()};
}

// ---- commands ----

TemplateTree::NodeId TemplateTree::NewGroup() {
  NodeId anchor = Primary();
  NodeId group = Add(None, NewGroupCaption(), TTagData::Group());
  if (anchor != None) {
    while (At(anchor).Parent != None)
      anchor = At(anchor).Parent;
    // The new group is the last one, so taking it out does not shift the anchor's index.
    MoveTo(group, None, IndexOf(anchor));
  }
  return group;
}

bool TemplateTree::MoveUp() {
  if (FSelected.size() != 1) return false;
  NodeId id = *FSelected.begin();
  NodeId parent = At(id).Parent;
  std::size_t index = IndexOf(id);
  if (index > 0) {
    MoveTo(id, parent, index - 1);
    return true;
  }
  if (parent == None) return false;
  // The first template of a group goes to the end of the group before.
  std::size_t group = IndexOf(parent);
  // The index is one into FTop only when the parent is at the top level; the first group has none
  // before it.
  if (group == 0 || Level(parent) != 0) return false;
  NodeId previous = FTop[group - 1];
  MoveTo(id, previous, At(previous).Children.size());
  return true;
}

bool TemplateTree::MoveDown() {
  if (FSelected.size() != 1) return false;
  NodeId id = *FSelected.begin();
  NodeId parent = At(id).Parent;
  const std::vector<NodeId> &siblings = Children(parent);
  std::size_t index = IndexOf(id);
  // In A B C, A has two after it and B one. Moving A to index 1 of the remaining B C gives B A C.
  std::size_t after = siblings.size() - index - 1; // siblings after it
  if (after >= 2) {
    // Before the sibling after next: index + 1 once it is taken out.
    MoveTo(id, parent, index + 1);
    return true;
  }
  if (parent == None || after == 1) {
    if (after == 0) return false; // already the last
    // The size still counts the node itself, so it is one too high once the node is out, and
    // MoveTo clamps it: A of A B asks for 2, gets 1, and the result is B A.
    MoveTo(id, parent, siblings.size());
    return true;
  }
  // The last template of a group goes to the start of the next group.
  if (Level(parent) != 0) return false;
  std::size_t group = IndexOf(parent);
  // The last group has no next one to take the template.
  if (group + 1 >= FTop.size()) return false;
  MoveTo(id, FTop[group + 1], 0);
  return true;
}

void TemplateTree::DeleteSelection() {
  // Selection() returns its own list, so Delete may erase from FSelected during the loop.
  for (NodeId id : Selection())
    if (Exists(id)) Delete(id); // a template may have gone with its group
  ClearSelection();
}

bool TemplateTree::Rename(NodeId id, const std::string &caption) {
  Node &node = At(id);
  // Returning before FRevision grows spares the view a rebuild for an unchanged caption.
  if (caption.empty() || caption == node.Caption) return false;
  node.Caption = caption;
  ++FRevision;
  return true;
}

TemplateTree::NodeId TemplateTree::RegisterNew(std::string title, std::string content, bool plain) {
  if (title.empty()) title = UntitledCaption();
  NodeId target = Primary();
  if (target == None && !FTop.empty()) target = FTop.front();
  if (target == None) target = Add(None, DefaultGroupCaption(), TTagData::Group());
  // A template inside a group stands for its group; so does a node of a
  // hand-made file that is a group inside a group (the tree is two levels).
  if (At(target).Parent != None) target = At(target).Parent;
  NodeId node = Add(target, std::move(title), TTagData::Template(std::move(content), plain));
  MakeVisible(node);
  SelectOnly(node);
  return node;
}

bool TemplateTree::OverwriteSelected(const std::string &title, std::string content, bool plain) {
  NodeId target = Primary();
  if (target == None) return false;
  // The selection shrinks to this node even when it is a group and the call then returns false.
  SelectOnly(target);
  if (!IsTemplate(target)) return false;
  TTagData &data = *FRecords[static_cast<std::size_t>(At(target).Record)];
  data.Content = std::move(content);
  data.Plain = plain;
  if (!title.empty()) At(target).Caption = title;
  // Raised even if only the content changed, which no caption shows.
  ++FRevision;
  return true;
}

// ---- the file's tree ----

TemplateForest TemplateTree::ToForest() const {
  auto make = [this](NodeId id) {
    const TTagData &data = Data(id);
    TemplateFileNode node = data.IsGroup ? GroupNode(At(id).Caption, At(id).Expanded)
                                         : TemplateNode(At(id).Caption, data.Content, data.Plain);
    // TemplateNode is not given the expansion state, so it is set here for both kinds.
    node.Expanded = At(id).Expanded;
    return node;
  };
  TemplateForest forest;
  forest.reserve(FTop.size());
  for (NodeId top : FTop) {
    forest.push_back(make(top));
    for (NodeId child : At(top).Children)
      forest.back().Children.push_back(make(child));
  }
  return forest;
}

void TemplateTree::Assign(const TemplateForest &forest) {
  Clear();
  auto add = [this](NodeId parent, const TemplateFileNode &node) {
    NodeId id = Add(parent, node.Caption, TTagData{node.IsGroup, node.Content, node.Plain});
    // Add leaves a node collapsed, so the state from the file is put in afterwards.
    At(id).Expanded = node.Expanded;
    return id;
  };
  for (const TemplateFileNode &top : forest) {
    NodeId id = add(None, top);
    for (const TemplateFileNode &child : top.Children)
      add(id, child);
  }
}
