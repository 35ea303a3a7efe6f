/*
 * Holds an ordered list of enclosure pairs in memory and moves it to and from its settings file.
 * Load and Save share one guard object, so a read that failed in Load still holds back a later
 * Save to the same path. Save reads the file again before writing, which also catches a file that
 * became unreadable in between.
 */
#include "conf/KakomiPairs.h"

#include "conf/SettingsFiles.h"
#include "plat/FileIO.h"

TKakomiPairs::TKakomiPairs() : Pairs(DefaultPairs()) {}

std::vector<std::string> TKakomiPairs::DefaultPairs() {
  return {
      "\x81\x75 \x81\x76", // 「 」
      "\x81\x77 \x81\x78", // 『 』
      "\x81\x69 \x81\x6A", // （ ）
      "\x81\x79 \x81\x7A", // 【 】
      "\x81\x6F \x81\x70", // ｛ ｝
      "\x81\x83 \x81\x84", // ＜ ＞
      "\x81\xE1 \x81\xE2", // ≪ ≫
      "\x81\x7C \x81\x7C", // － －
      "\x81\x81 \x81\x81", // ＝ ＝
      "\x81\x60 \x81\x60", // ～ ～
      "\x81\xF4 \x81\xF4", // ♪ ♪
      "\xA2 \xA3",         // half-width corner brackets
      "( )",
      "[ ]",
      "{ }",
      "' '",
      "\" \"",
      "- -",
      "= =",
      "+ +",
      "++ ++",
      ":: ::",
      "::: :::",
      "** **",
      "\x81\x99 \x81\x99",                 // ☆ ☆
      "\x81\x9E \x81\x9E",                 // ◇ ◇
      "\x81\x99\x81\x9A \x81\x99\x81\x9A", // ☆★ ☆★
      "\x81\x9E\x81\x9F \x81\x9E\x81\x9F", // ◇◆ ◇◆
  };
}

TSettingsFileGuard &TKakomiPairs::FileGuard(const std::string &settingsDir) {
  std::string path = SettingsFilePath(settingsDir, EnclosureFile);
  // Rebuilt only when the path changes, because a new guard would forget that writes are held or
  // that the user declined.
  if (!FGuard || FGuard->Path() != path) FGuard.emplace(std::move(path));
  return *FGuard;
}

std::string TKakomiPairs::Load(const std::string &settingsDir) {
  TSettingsFileGuard &guard = FileGuard(settingsDir);
  const TSettingsRead read = ReadSettingsFile(guard.Path());
  // The guard must learn of a failure before the early return, or the next Save would not know
  // about it.
  guard.Loaded(read);
  if (read.kind == TSettingsRead::Failed) return guard.FailureText(read);
  if (read.kind == TSettingsRead::Read) Pairs = SettingsFileLines(read.bytes);
  return {};
}

std::string TKakomiPairs::Save(const std::string &settingsDir, const TSettingsAsk &ask) {
  TSettingsFileGuard &guard = FileGuard(settingsDir);
  // Checked, not Loaded: this content is not taken into Pairs, so a good read here must not lift a
  // hold.
  guard.Checked(ReadSettingsFile(guard.Path()));
  const TSettingsFileGuard::TPermit permit = guard.BeforeWrite(ask);
  if (!permit.write) return permit.error;
  try {
    std::string text;
    for (const std::string &entry : Pairs) {
      // A line break inside an entry would split it into two on reading.
      for (char c : entry)
        if (c != '\r' && c != '\n') text.push_back(c);
      text += "\r\n";
    }
    plat::WriteFileAtomically(permit.path, text);
    return {};
  } catch (const std::exception &e) {
    return "囲み文字のファイル " + guard.Path() + " を保存できませんでした（" +
           plat::FailureReason(e) + "）。";
  }
}

std::string TKakomiPairs::LeftPart(const std::string &entry) {
  // A byte search is enough: Shift-JIS trail bytes start at 0x40, so 0x20 cannot be half of a
  // character.
  std::size_t space = entry.find(' ');
  return space == std::string::npos ? std::string() : entry.substr(0, space);
}

std::string TKakomiPairs::RightPart(const std::string &entry) {
  // Only the first space splits: "a b c" gives "b c".
  std::size_t space = entry.find(' ');
  return space == std::string::npos ? entry : entry.substr(space + 1);
}
