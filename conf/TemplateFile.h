// The template file "part2" of the settings folder: a two-level tree of
// groups and templates written as lines (Shift-JIS bytes, CR LF after every
// line).
//
// Every node is written as its head line (a template with Plain set starts
// it with "&plain;") and, for a template, its content lines (an empty content
// is one empty line). Separator lines stand between nodes and after the last
// one:
//   "<"   the next node is the first child of the node before it
//   "="   the next node is a sibling of the node before it
//   ">"   the next node is a sibling of the parent of the node before it,
//         and that parent is expanded
//   ">="  as ">", and that parent is collapsed
// The closing separator after the last node is ">=" or ">" when that node is
// a child (by its parent's expansion) and "=" when it is at the top level.
// Captions and contents are escaped so that no line of them can be taken
// for a separator: "&" as "&ad;", then "=" as "&eq" (no semicolon), "<" as
// "&rg;", ">" as "&lf;".
//
// Reading accepts any bytes: a line beginning with "<", ">" or "=" is always
// a separator (the rest of its line is ignored), every other line is text of
// the node being collected, and text after the last separator is dropped.
// A collected text without a line break after its head is a group.
// The tree is at most two levels deep: a "<" below the top level does not
// go deeper but acts as "=" (the format has no way of climbing more than one
// level, so a deeper tree could not be written back). A group has no Plain
// flag. With these two rules reading, writing and reading again always give
// the same tree.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TemplateFileNode {
  std::string Caption;
  bool IsGroup = false;
  std::string Content; // CR LF line breaks; empty for a group
  bool Plain = false;  // inserted literally, without expanding variables
  bool Expanded = false;
  std::vector<TemplateFileNode> Children;

  friend bool operator==(const TemplateFileNode &, const TemplateFileNode &) = default;
};

using TemplateForest = std::vector<TemplateFileNode>;

TemplateFileNode GroupNode(std::string caption, bool expanded,
                           std::vector<TemplateFileNode> children = {});
TemplateFileNode TemplateNode(std::string caption, std::string content, bool plain = false);

// The marker that starts the head line of a plain template.
inline constexpr std::string_view PlainMarker = "&plain;";

// `text` with every occurrence of `from` replaced by `to`, left to right,
// never looking into what was put in (a non-empty `from`).
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

std::string EscapeTemplateText(std::string_view text);
std::string UnescapeTemplateText(std::string_view text);

// The file's bytes for `tree`: empty for an empty tree.
std::string WriteTemplateText(const TemplateForest &tree);
// The tree held by `bytes`, read by the rules above; never fails.
TemplateForest ParseTemplateText(std::string_view bytes);

// The tree a missing file stands for: the expanded group "デフォルト" with
// the templates "日付の挿入" and "時刻の挿入".
TemplateForest DefaultTemplateTree();

// Replaces the file at `path` (the template file, or where its link leads)
// with `tree` atomically: a failed write leaves the old file intact. Returns
// an empty string, or the reason of the failure for the user (UTF-8); the
// message names `shownPath` (the template file as the user knows it). Never
// throws.
std::string WriteTemplateFileTo(const std::string &path, const TemplateForest &tree,
                                const std::string &shownPath);
// The same for "part2" of `settingsDir`.
std::string WriteTemplateFile(const std::string &settingsDir, const TemplateForest &tree);
