#include "conf/TemplateFile.h"

#include "conf/SettingsFiles.h"
#include "plat/CodePage.h"
#include "plat/FileIO.h"

#include <utility>

namespace {

const std::string_view CrLf = "\r\n";

// One pass does what the four replacements in their order do: every "&"
// of the text is escaped before the other three bring in their own.
void EscapeInto(std::string &out, std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch != '&' && ch != '=' && ch != '<' && ch != '>') continue;
    out.append(text, start, i - start);
    switch (ch) {
    case '&':
      out += "&ad;";
      break;
    case '=':
      out += "&eq";
      break;
    case '<':
      out += "&rg;";
      break;
    default:
      out += "&lf;";
      break;
    }
    start = i + 1;
  }
  out.append(text, start);
}

std::string Sjis(std::string_view utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

// ---- writing ----

class TemplateWriter {
public:
  std::string Take() { return std::move(FOut); }

  void Forest(const TemplateForest &tree) {
    for (const TemplateFileNode &top : tree) {
      Node(top, 0);
      const TemplateFileNode *last = nullptr;
      for (const TemplateFileNode &child : top.Children) {
        Node(child, 1);
        last = &child;
      }
      FLastParent = last ? &top : nullptr;
    }
    Line(FLastParent ? (FLastParent->Expanded ? ">" : ">=") : "=");
  }

private:
  // The separator before a node at `level` follows from the level of the
  // node before it; when that one was a child, its parent's expansion says
  // which.
  void Node(const TemplateFileNode &node, int level) {
    if (FCount++ > 0) {
      if (level > FLevel)
        Line("<");
      else if (level == FLevel)
        Line("=");
      else
        Line(FLastParent && FLastParent->Expanded ? ">" : ">=");
    }
    FLevel = level;
    FLastParent = nullptr;
    if (!node.IsGroup && node.Plain) FOut += PlainMarker;
    EscapedLine(node.Caption);
    if (!node.IsGroup) EscapedLine(node.Content);
  }
  void EscapedLine(std::string_view text) {
    EscapeInto(FOut, text);
    FOut += CrLf;
  }
  void Line(std::string_view text) {
    FOut += text;
    FOut += CrLf;
  }

  std::string FOut;
  std::size_t FCount = 0;
  int FLevel = 0;
  const TemplateFileNode *FLastParent = nullptr; // the parent of the last child written
};

// ---- reading ----

class TemplateReader {
public:
  TemplateForest Take() { return std::move(FTree); }

  void Line(std::string_view line) {
    if (line.starts_with("<")) {
      Make(true);
      // The first level is as deep as the tree goes: below it "<" adds a
      // sibling.
      if (FParent < 0) FParent = static_cast<int>(FTree.size()) - 1;
    } else if (line.starts_with(">=")) {
      Make(false);
      if (FParent >= 0) FTree[FParent].Expanded = false;
      FParent = -1;
    } else if (line.starts_with(">")) {
      Make(true);
      FParent = -1;
    } else if (line.starts_with("=")) {
      Make(true);
    } else {
      FCollected += CrLf;
      FCollected += line;
    }
  }

private:
  // A node from the collected text, the last child of the current parent.
  // A visible node expands its parent.
  void Make(bool visible) {
    TemplateFileNode node = NodeFromText(FCollected);
    FCollected.clear();
    if (FParent < 0) {
      FTree.push_back(std::move(node));
      return;
    }
    TemplateFileNode &parent = FTree[FParent];
    if (visible) parent.Expanded = true;
    parent.Children.push_back(std::move(node));
  }

  static TemplateFileNode NodeFromText(std::string_view collected) {
    // The collected text is empty or starts with the line break before the
    // head line.
    std::string_view text = collected.starts_with(CrLf) ? collected.substr(2) : std::string_view();
    TemplateFileNode node;
    std::string withoutMarker;
    if (std::size_t plain = text.find(PlainMarker); plain != std::string_view::npos) {
      node.Plain = true;
      withoutMarker.reserve(text.size());
      withoutMarker.append(text.substr(0, plain)).append(text.substr(plain + PlainMarker.size()));
      text = withoutMarker;
    }
    // Unescaping neither makes nor takes a line break, so the text can be
    // split first.
    std::size_t br = text.find(CrLf);
    if (br == std::string_view::npos) {
      node.IsGroup = true;
      node.Plain = false;
      node.Caption = UnescapeTemplateText(text);
    } else {
      node.Caption = UnescapeTemplateText(text.substr(0, br));
      node.Content = UnescapeTemplateText(text.substr(br + 2));
    }
    return node;
  }

  TemplateForest FTree;
  int FParent = -1; // index of the current parent in FTree, or -1 for none
  std::string FCollected;
};

// Calls `line` for each line of `bytes`: a CR LF, a lone CR or a lone LF
// ends a line; a last line without a break counts as well.
template <class F> void ForEachLine(std::string_view bytes, F line) {
  // A plain loop: find_first_of searches the set of two for every byte.
  const std::size_t n = bytes.size();
  std::size_t start = 0;
  while (start < n) {
    std::size_t end = start;
    while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
      ++end;
    line(bytes.substr(start, end - start));
    if (end == n) return;
    start = end + (bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n' ? 2 : 1);
  }
}

std::string TemplatePath(const std::string &dir) {
  return SettingsFilePath(dir, TemplateFile);
}

} // namespace

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t hit; (hit = text.find(from, start)) != std::string_view::npos;
       start = hit + from.size()) {
    out.append(text, start, hit - start);
    out += to;
  }
  out.append(text, start);
  return out;
}

std::string EscapeTemplateText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  EscapeInto(out, text);
  return out;
}

// One pass does what the four replacements in their order do: none of the
// codes can overlap another (each has one "&", at its start), and none of
// the characters put in is an "&" a later replacement could take.
std::string UnescapeTemplateText(std::string_view text) {
  struct Code {
    std::string_view code;
    char ch;
  };
  static constexpr Code codes[] = {{"&eq", '='}, {"&rg;", '<'}, {"&lf;", '>'}, {"&ad;", '&'}};
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t i = text.find('&'); i != std::string_view::npos; i = text.find('&', i)) {
    const Code *hit = nullptr;
    for (const Code &c : codes)
      if (text.substr(i).starts_with(c.code)) hit = &c;
    if (!hit) {
      ++i;
      continue;
    }
    out.append(text, start, i - start);
    out += hit->ch;
    i += hit->code.size();
    start = i;
  }
  out.append(text, start);
  return out;
}

std::string WriteTemplateText(const TemplateForest &tree) {
  if (tree.empty()) return {};
  TemplateWriter writer;
  writer.Forest(tree);
  return writer.Take();
}

TemplateForest ParseTemplateText(std::string_view bytes) {
  TemplateReader reader;
  ForEachLine(bytes, [&](std::string_view line) { reader.Line(line); });
  return reader.Take();
}

TemplateFileNode GroupNode(std::string caption, bool expanded,
                           std::vector<TemplateFileNode> children) {
  TemplateFileNode node;
  node.Caption = std::move(caption);
  node.IsGroup = true;
  node.Expanded = expanded;
  node.Children = std::move(children);
  return node;
}

TemplateFileNode TemplateNode(std::string caption, std::string content, bool plain) {
  TemplateFileNode node;
  node.Caption = std::move(caption);
  node.Content = std::move(content);
  node.Plain = plain;
  return node;
}

TemplateForest DefaultTemplateTree() {
  return {GroupNode(Sjis("デフォルト"), true,
                    {TemplateNode(Sjis("日付の挿入"), Sjis("$YY;年$MM;月$DD;日$CUR;$SEL;")),
                     TemplateNode(Sjis("時刻の挿入"), Sjis("$HOR;時$MIN;分$CUR;$SEL;"))})};
}

std::string WriteTemplateFileTo(const std::string &path, const TemplateForest &tree,
                                const std::string &shownPath) {
  try {
    plat::WriteFileAtomically(path, WriteTemplateText(tree));
    return {};
  } catch (const std::exception &e) {
    return "テンプレートファイル " + shownPath + " を保存できませんでした（" +
           plat::FailureReason(e) + "）。";
  }
}

std::string WriteTemplateFile(const std::string &settingsDir, const TemplateForest &tree) {
  const std::string path = TemplatePath(settingsDir);
  return WriteTemplateFileTo(path, tree, path);
}
