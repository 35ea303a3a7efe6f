/*
 * Reads settings files, checks that their bytes are Shift-JIS, and decides whether a file may be
 * written over. An owner reports each read through Loaded or Checked, and a failed one sets a
 * hold; BeforeWrite then asks the user and moves the old file aside before it grants the write. A
 * refusal is remembered until Loaded gets a read that did not fail. The guard itself writes no
 * content: the caller does that, to the path in the permit.
 */
#include "conf/SettingsFileGuard.h"

#include "conf/SettingsFiles.h"

#include "plat/CodePage.h"
#include "plat/ErrnoText.h"
#include "plat/FileIO.h"
#include "plat/FolderOps.h"

#include <cerrno>
#include <ctime>
#include <iterator>

namespace {

// The order is the key: entry i describes "part" followed by i + 1, so a new kind belongs at the
// end.
const TSettingsFileKind Kinds[] = {
    {"設定ファイル", "設定", "既定の設定を使います。"},
    {"テンプレートファイル", "テンプレート", ""},
    {"囲み文字のファイル", "囲み文字", "既定の囲み文字を使います。"},
    {"メモのファイル", "メモ", ""},
    {"検索履歴のファイル", "検索履歴", "履歴なしで始めます。"},
    {"最近使ったファイルの一覧", "一覧", "一覧なしで始めます。"},
};
const TSettingsFileKind OtherKind{"ファイル", "内容", ""};

// 0x7F lies between the two ranges and is no trail byte.
bool IsTrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

std::string NamePart(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The stamp takes 15 characters and a NUL, well within the buffer.
std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::string Str(std::string_view s) {
  return std::string(s);
}

} // namespace

const TSettingsFileKind &SettingsFileKindOf(std::string_view name) {
  for (std::size_t i = 0; i < std::size(Kinds); ++i)
    if (name == "part" + std::to_string(i + 1)) return Kinds[i];
  return OtherKind;
}

// A valid pair such as 0x81 0x75 is stepped over as one, so its second byte is never judged alone.
// Positions in the messages count from 1, and a broken pair is reported at its lead byte.
std::string SettingsBytesProblem(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    const std::string at = std::to_string(i + 1) + " バイト目";
    if (b == 0) return at + "に NUL バイトがあります";
    if (plat::IsSjisLeadByte(b)) {
      if (i + 1 < bytes.size() && IsTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
        ++i;
        continue;
      }
    } else if (b != 0x80 && b != 0xA0 && b < 0xFD) {
      continue;
    }
    return at + "が Shift-JIS の文字ではありません";
  }
  return {};
}

std::vector<std::string> SettingsFileLines(const std::string &text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      // The string was moved from, so it is cleared to a known state before reuse.
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

TSettingsRead ReadSettingsFile(const std::string &path) {
  TSettingsRead read;
  try {
    const int err = plat::ReadWholeFile(path, read.bytes);
    // A link to nothing gives ENOENT just like a missing file, but must count as a failure: as
    // Missing it would let a write go ahead unasked.
    if (err == ENOENT && plat::IsSymlink(path)) {
      read.kind = TSettingsRead::Failed;
      read.reason = "リンク先 " + plat::FinalLinkTarget(path) + " がありません";
    } else if (err == ENOENT) {
      read.kind = TSettingsRead::Missing;
    } else if (err != 0) {
      read.kind = TSettingsRead::Failed;
      read.reason = plat::ErrnoText(err);
    } else if (std::string problem = SettingsBytesProblem(read.bytes); !problem.empty()) {
      read.kind = TSettingsRead::Failed;
      read.reason = std::move(problem);
    } else {
      read.kind = TSettingsRead::Read;
      return read;
    }
  } catch (const std::exception &e) {
    read.kind = TSettingsRead::Failed;
    read.reason = e.what();
  }
  // Reached by every outcome except a good read, so partly read or rejected bytes do not get out.
  read.bytes.clear();
  return read;
}

// FKind is looked up from FPath, so FPath must stay declared before it in the class.
TSettingsFileGuard::TSettingsFileGuard(std::string path)
    : Stamp(LocalStamp), FPath(std::move(path)), FKind(&SettingsFileKindOf(NamePart(FPath))) {}

bool TSettingsFileGuard::Loaded(const TSettingsRead &read) {
  // Worked out before FHeld is overwritten, since it needs the previous state.
  const bool news = read.kind == TSettingsRead::Failed && !FHeld;
  FHeld = read.kind == TSettingsRead::Failed;
  // A missing file also counts as no failure and lifts both the hold and an earlier "no".
  if (!FHeld) FDeclined = false;
  return news;
}

void TSettingsFileGuard::Checked(const TSettingsRead &read) {
  // Sets the hold but does not release it, because the owner has not taken what was read.
  if (read.kind == TSettingsRead::Failed) FHeld = true;
}

std::string TSettingsFileGuard::FailureText(const TSettingsRead &read) const {
  std::string text = Str(FKind->label) + " " + FPath + " を読み込めませんでした（" + read.reason +
                     "）。" + Str(FKind->fallback);
  return text + "\r\n" + Str(KeptUntilAskedText);
}

// Beside `file`: its name, the date and ".broken"; a number after the date
// when that name is taken.
std::string TSettingsFileGuard::KeptName(const std::string &file) const {
  const std::string stem = file + "-" + Stamp();
  std::string name = stem + ".broken";
  // Tries the plain name, then "-2", "-3" and so on up to "-999".
  for (int n = 2; plat::EntryExists(name) && n < 1000; ++n)
    name = stem + "-" + std::to_string(n) + ".broken";
  return name;
}

TSettingsFileGuard::TPermit TSettingsFileGuard::BeforeWrite(const TSettingsAsk &ask) {
  // Without a hold the answer is the file's own path, and no question is asked.
  if (!FHeld) return {true, FPath, false, {}};
  // Asked already and answered no; or the question is up (a write of the
  // same file from inside its event loop): nothing is written meanwhile.
  if (FDeclined || FAsking || !ask) return {false, FPath, false, {}};
  const std::string target = plat::FinalLinkTarget(FPath);
  // Needs both: the path resolves to somewhere else, and nothing exists there.
  const bool linkToNothing = target != FPath && !plat::EntryExists(target);
  // Gone meanwhile: there is nothing of the user's left to lose.
  if (!linkToNothing && !plat::EntryExists(target)) {
    FHeld = false;
    return {true, target, true, {}};
  }
  const std::string label = Str(FKind->label), content = Str(FKind->content);
  const std::string lost = "\r\n書き込まなければ、今回の" + content + "の変更は保存されません。";
  std::string text;
  std::vector<std::string> choices;
  std::string kept;
  if (linkToNothing) {
    text = label + " " + FPath + " はリンクで、リンク先 " + target + " がありません。\r\n今の" +
           content + "をリンク先に保存しますか？リンクはそのまま残します。" + lost;
    choices = {"リンク先に保存する", "保存しない"};
  } else {
    kept = KeptName(target);
    text = label + " " + FPath + " を読み込めなかったため、まだ上書きしていません。\r\n今の" +
           content + "で上書きしますか？元のファイルは " + kept + " として残します。" + lost;
    choices = {"元のファイルを残して上書きする", "上書きしない"};
  }
  // Marks the question as open, so a nested call for the same file returns without writing. It has
  // to be reset when `ask` throws too, or later held writes would be refused without a question.
  FAsking = true;
  int answer = 2;
  try {
    answer = ask(text, choices, 2);
  } catch (...) {
    FAsking = false;
    throw;
  }
  FAsking = false;
  // Any answer other than 1 counts as a refusal.
  if (answer != 1) {
    FDeclined = true;
    return {false, FPath, false, {}};
  }
  if (!linkToNothing) {
    // The old file is moved before the write is granted. If that fails, the write is refused and
    // the refusal remembered, so the file stays where it is.
    if (int err = plat::RenameNoReplace(target, kept)) {
      FDeclined = true;
      return {false, FPath, false,
              label + " " + FPath + " を " + kept +
                  " として残せなかったため、上書きしませんでした（" + plat::ErrnoText(err) +
                  "）。"};
    }
  }
  // Released only once the old file is set aside or there was none to keep.
  FHeld = false;
  return {true, target, true, {}};
}
