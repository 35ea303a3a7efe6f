/*
 * Turns the two search lists into the text of one settings file and back, and carries that text to
 * and from disk. Saving formats the lists, escaping each entry to a single line; loading clears
 * both lists and parses only what was read successfully. Load and Save share one guard object,
 * which is told the result of each read and decides, before a write, whether and to which path it
 * may go.
 */
#include "conf/FindHistory.h"

#include "conf/SettingsFiles.h"
#include "plat/CodePage.h"
#include "plat/FileIO.h"

#include <algorithm>

namespace {

constexpr char kFindSection[] = "[find]";
constexpr char kReplaceSection[] = "[replace]";

// A Shift-JIS trail byte may be a backslash (0x5C): it is half of its
// character, never an escape.
bool IsLead(char c) {
  return plat::IsSjisLeadByte(static_cast<unsigned char>(c));
}

// One entry as one line: its line breaks and backslashes escaped. A lone CR
// or LF is kept as the line break it stands for.
std::string EscapeEntry(const std::string &entry) {
  std::string out;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    const char c = entry[i];
    // Copying both bytes at once keeps a trail byte from being tested: 0x95 0x5C goes out
    // unchanged, not with its second byte doubled. A lead byte that ends the entry has no partner
    // and is copied alone.
    if (IsLead(c) && i + 1 < entry.size()) {
      out += c;
      out += entry[++i];
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r' || c == '\n') {
      out += "\\n";
      // CR LF counts as one break, so the LF is skipped; otherwise it would come back as two.
      if (c == '\r' && i + 1 < entry.size() && entry[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeEntry(const std::string &line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (IsLead(c) && i + 1 < line.size()) {
      out += c;
      out += line[++i];
    } else if (c == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
      out += "\r\n";
      ++i;
    } else if (c == '\\' && i + 1 < line.size() && line[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else {
      // A backslash before any other character, or at the end of the line, stays as it is.
      out += c;
    }
  }
  return out;
}

} // namespace

bool TFindHistory::Remember(std::vector<std::string> &list, const std::string &text) {
  if (text.empty()) return false;
  if (!list.empty() && list.front() == text) return false;
  const auto at = std::find(list.begin(), list.end(), text);
  if (at != list.end()) list.erase(at);
  list.insert(list.begin(), text);
  // With 20 entries a new text makes 21, and the last, oldest one is dropped.
  if (list.size() > Limit) list.resize(Limit);
  return true;
}

std::string TFindHistory::Format() const {
  std::string text;
  auto section = [&text](const char *name, const std::vector<std::string> &list) {
    text += name;
    text += "\r\n";
    for (const std::string &entry : list)
      text += EscapeEntry(entry) + "\r\n";
  };
  section(kFindSection, Find);
  section(kReplaceSection, Replace);
  return text;
}

void TFindHistory::Parse(const std::string &text) {
  Find.clear();
  Replace.clear();
  // Null until the first section header, which is how earlier lines get skipped.
  std::vector<std::string> *into = nullptr;
  for (const std::string &line : SettingsFileLines(text)) {
    if (line == kFindSection) {
      into = &Find;
    } else if (line == kReplaceSection) {
      into = &Replace;
    } else if (into && !line.empty() && into->size() < Limit) {
      std::string entry = UnescapeEntry(line);
      // The first of equal entries wins, keeping the more recent position.
      if (std::find(into->begin(), into->end(), entry) == into->end())
        into->push_back(std::move(entry));
    }
  }
}

TSettingsFileGuard &TFindHistory::FileGuard(const std::string &settingsDir) {
  std::string path = SettingsFilePath(settingsDir, FindHistoryFile);
  // A different folder gets a new guard, so what was noted about the previous file does not carry
  // over.
  if (!FGuard || FGuard->Path() != path) FGuard.emplace(std::move(path));
  return *FGuard;
}

std::string TFindHistory::Load(const std::string &settingsDir) {
  TSettingsFileGuard &guard = FileGuard(settingsDir);
  const TSettingsRead read = ReadSettingsFile(guard.Path());
  const bool news = guard.Loaded(read);
  Find.clear();
  Replace.clear();
  if (read.kind == TSettingsRead::Failed) return news ? guard.FailureText(read) : std::string();
  if (read.kind == TSettingsRead::Read) Parse(read.bytes);
  return {};
}

std::string TFindHistory::Save(const std::string &settingsDir, const TSettingsAsk &ask) {
  TSettingsFileGuard &guard = FileGuard(settingsDir);
  // The file is read again right before writing, so the guard judges its present state, not that
  // of the last Load.
  guard.Checked(ReadSettingsFile(guard.Path()));
  const TSettingsFileGuard::TPermit permit = guard.BeforeWrite(ask);
  if (!permit.write) return permit.error;
  try {
    plat::WriteFileAtomically(permit.path, Format());
    return {};
  } catch (const std::exception &e) {
    return "検索履歴のファイル " + guard.Path() + " を保存できませんでした（" +
           plat::FailureReason(e) + "）。";
  }
}
