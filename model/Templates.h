// The template tree of the core window: groups at the top level, templates
// inside them, each node showing a caption and referring to a record of one
// table shared by the whole tree.
//
// The tree holds everything the panel shows and the file stores: the order,
// the captions, the records, which groups are expanded and which nodes are
// selected (with the primary one, where the keyboard is). The panel mirrors
// it and hands every user action to it, so every rule of the tree is decided
// here and tested without a display.
#pragma once

#include "conf/TemplateFile.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct TTagData {
  bool IsGroup = false;
  std::string Content; // Shift-JIS, CR LF line breaks; empty for a group
  bool Plain = false;  // inserted literally, without expanding variables

  static TTagData Group() { return TTagData{true, {}, false}; }
  static TTagData Template(std::string content, bool plain = false) {
    return TTagData{false, std::move(content), plain};
  }
  friend bool operator==(const TTagData &, const TTagData &) = default;
};

// Captions the tree commands give (Shift-JIS).
const std::string &NewGroupCaption();     // 新規グループ
const std::string &DefaultGroupCaption(); // デフォルト
const std::string &UntitledCaption();     // 名称未設定

class TemplateTree {
public:
  using NodeId = int;
  static constexpr NodeId None = -1;

  struct ToolState {
    bool Up = false; // move up and move down: exactly one node selected
    bool Down = false;
    bool Delete = false; // at least one node selected
  };

  // ---- structure ----
  void Clear();
  // Appends a node as the last child of `parent` (None: the top level).
  NodeId Add(NodeId parent, std::string caption, TTagData data);
  bool Exists(NodeId id) const;
  NodeId Parent(NodeId id) const;
  const std::vector<NodeId> &Children(NodeId id) const; // None: the top level
  int Level(NodeId id) const;                           // 0 for the top level
  bool Empty() const { return FTop.empty(); }
  // Every node, each followed by its children.
  std::vector<NodeId> InTreeOrder() const;
  std::size_t NodeCount() const { return FCount; }

  const std::string &Caption(NodeId id) const;
  const TTagData &Data(NodeId id) const;
  bool IsTemplate(NodeId id) const { return !Data(id).IsGroup; }
  // The record a node refers to (its index in the record table).
  int Record(NodeId id) const;
  // The size of the record table, free entries included.
  std::size_t RecordTableSize() const { return FRecords.size(); }
  bool RecordInUse(int record) const;

  // While the panel moves between windows its nodes keep their records when
  // deleted, so that nodes rebuilt by the widget still refer to them.
  void SetPanelMoving(bool moving) { FPanelMoving = moving; }

  // ---- expansion ----
  bool Expanded(NodeId id) const;
  void SetExpanded(NodeId id, bool expanded);
  void ExpandAll();
  void CollapseAll();
  // Expands the ancestors of `id`, so that it can be seen.
  void MakeVisible(NodeId id);

  // ---- selection ----
  // Replaces the selection; `primary` is the node the keyboard is on (None:
  // the first selected).
  void SetSelection(const std::vector<NodeId> &selected, NodeId primary = None);
  void SelectOnly(NodeId id);
  void ClearSelection();
  bool Selected(NodeId id) const;
  std::vector<NodeId> Selection() const; // in tree order
  std::size_t SelectionCount() const { return FSelected.size(); }
  // The primary selected node, else the first selected one, else None.
  NodeId Primary() const;
  // Exactly one node selected, and it is a template.
  bool OneTemplateSelected() const;
  ToolState Tools() const;

  // ---- commands ----
  // Appends the group "新規グループ" and puts it before the selected node (or
  // that node's group). Returns the new group, for the caller to rename.
  NodeId NewGroup();
  // Move the one selected node; false (and nothing changed) when the rules
  // leave it where it is or the selection is not exactly one node.
  bool MoveUp();
  bool MoveDown();
  // Deletes every selected node; a group goes with its templates.
  void DeleteSelection();
  // An empty caption keeps the old one; returns whether the caption changed.
  bool Rename(NodeId id, const std::string &caption);
  // Registers a new template (the template dialog's "新規登録"): appended to
  // the primary selected node, or the first node, or a new group "デフォルト"
  // in an empty tree; a template inside a group stands for its group. The
  // new template is made visible and becomes the only selected node. An
  // empty title becomes "名称未設定".
  NodeId RegisterNew(std::string title, std::string content, bool plain);
  // Overwrites the primary selected template (the dialog's "選択に上書登録"):
  // its content and Plain, and its caption unless `title` is empty. The
  // selection is reduced to that node. False when it is not a template.
  bool OverwriteSelected(const std::string &title, std::string content, bool plain);

  // ---- the file's tree ----
  TemplateForest ToForest() const;
  // Replaces the whole tree (selection cleared).
  void Assign(const TemplateForest &forest);

  // Grows whenever the structure or a caption changes (not the selection or
  // the expansion), so that a view knows when to rebuild.
  unsigned Revision() const { return FRevision; }

private:
  struct Node {
    std::string Caption;
    int Record = -1;
    NodeId Parent = None;
    std::vector<NodeId> Children;
    bool Expanded = false;
    bool Alive = false;
  };
  Node &At(NodeId id);
  const Node &At(NodeId id) const;
  std::vector<NodeId> &Siblings(NodeId id);
  int NewRecord(TTagData data);
  void FreeRecord(int record);
  void Delete(NodeId id);
  // Takes `id` out of its parent's children and puts it into `parent`'s at
  // `index` (an index into the list without `id`).
  void MoveTo(NodeId id, NodeId parent, std::size_t index);
  std::size_t IndexOf(NodeId id) const;
  void Walk(const std::vector<NodeId> &level, std::vector<NodeId> &out) const;

  std::vector<Node> FNodes; // by NodeId; deleted nodes stay as dead entries
  std::vector<NodeId> FTop;
  std::vector<std::optional<TTagData>> FRecords;
  std::set<int> FFreeRecords;
  std::set<NodeId> FSelected;
  NodeId FPrimary = None;
  std::size_t FCount = 0;
  bool FPanelMoving = false;
  unsigned FRevision = 0;
};
