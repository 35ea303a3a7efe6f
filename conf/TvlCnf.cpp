/*
 * Carries the settings record to and from INI text through one table that pairs a section and key
 * with a member pointer. The pointer's type picks the conversion, by way of one visitor for
 * reading and one for writing, so a row added to the table is covered in both directions. Loading
 * and saving each read the file first and tell the guard what they found; a save then needs the
 * guard's permit before it lays the record over the existing text.
 */
#include "conf/TvlCnf.h"

#include "plat/CodePage.h"
#include "plat/FileIO.h"

#include <charconv>
#include <optional>
#include <variant>

namespace {

// A folder path or a font's name: native bytes (UTF-8) in the record,
// Shift-JIS in the file.
struct NativeField {
  // The wrapper gives these members a type of their own in the variant; as bare pointers they
  // would look the same as the unconverted string settings.
  std::string TTvlCnf::*member;
};

using Field =
    std::variant<bool TTvlCnf::*, std::int32_t TTvlCnf::*, std::string TTvlCnf::*, NativeField>;

struct Key {
  const char *section;
  const char *name;
  Field field;
};

// In the order of writing. The section of DefRCT is "EdCodeit", not "Code".
const Key Keys[] = {
    {"Window", "VToolBar", &TTvlCnf::VToolBar},
    {"Window", "VStatusBar", &TTvlCnf::VStatusBar},
    {"Window", "DefVSideBar", &TTvlCnf::DefVSideBar},
    {"Kakomi", "KakomiAge", &TTvlCnf::KakomiAge},
    {"Window", "Max_State", &TTvlCnf::Max_State},
    {"Kakomi", "KakomiInterval", &TTvlCnf::KakomiInterval},
    {"Window", "Width", &TTvlCnf::Width},
    {"Window", "Height", &TTvlCnf::Height},
    {"Save", "FIndex", &TTvlCnf::FIndex},
    {"Save", "DefFileName", &TTvlCnf::DefFileName},
    {"Save", "fdir", NativeField{&TTvlCnf::fdir}},
    {"Save", "FileExt", &TTvlCnf::FileExt},
    {"Window", "menugra", &TTvlCnf::menugra},
    {"Edit", "AutoIndent", &TTvlCnf::AutoIndent},
    {"Edit", "ShowCR", &TTvlCnf::ShowCR},
    {"Edit", "ShowDS", &TTvlCnf::ShowDS},
    {"Edit", "ShowEOF", &TTvlCnf::ShowEOF},
    {"Edit", "ShowTab", &TTvlCnf::ShowTab},
    {"Edit", "ShowUL", &TTvlCnf::ShowUL},
    {"Edit", "ShowLN", &TTvlCnf::ShowLN},
    {"Edit", "ShowCN", &TTvlCnf::ShowCN},
    {"Edit", "InsL", &TTvlCnf::InsL},
    {"Edit", "WordWrap", &TTvlCnf::WordWrap},
    {"Edit", "TabCount", &TTvlCnf::TabCount},
    {"Edit", "Column", &TTvlCnf::Column},
    {"Code", "DefJCT", &TTvlCnf::DefJCT},
    {"EdCodeit", "DefRCT", &TTvlCnf::DefRCT},
    {"Code", "RforJ", &TTvlCnf::RforJ},
    {"Code", "Dialog", &TTvlCnf::Dialog},
    {"Print", "PrintBanner", &TTvlCnf::PrintBanner},
    {"Window", "StatusPos", &TTvlCnf::StatusPos},
    {"Edit", "KeepUndo", &TTvlCnf::KeepUndo},
    {"View", "FontName", NativeField{&TTvlCnf::FontName}},
    {"View", "FontSize", &TTvlCnf::FontSize},
    {"View", "ColorTheme", &TTvlCnf::ColorTheme},
    {"View", "ShowBackslash", &TTvlCnf::ShowBackslash},
};

// A decimal 32-bit number with an optional sign and nothing else.
std::optional<std::int32_t> ParseInt32(std::string_view s) {
  // from_chars takes a leading minus but no plus, so the plus is removed here. Without the second
  // check "+-5" would pass as -5.
  if (s.starts_with('+')) {
    s.remove_prefix(1);
    if (s.starts_with('-')) return std::nullopt;
  }
  std::int32_t n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // The whole text must be used up: "12px" stops at the "p" and is refused, and 2147483648 is
  // refused as out of range.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

bool HoldsLineBreakOrNul(std::string_view s) {
  // The length 3 is needed, since a view built from the bare literal would end before the NUL.
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string WithoutLineBreaks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '\r' && c != '\n' && c != '\0') out += c;
  return out;
}

struct ReadField {
  TTvlCnf &cnf;
  const std::string &value;
  void operator()(bool TTvlCnf::*f) const {
    if (auto n = ParseInt32(value)) cnf.*f = *n != 0;
  }
  void operator()(std::int32_t TTvlCnf::*f) const {
    if (auto n = ParseInt32(value)) cnf.*f = *n;
  }
  void operator()(std::string TTvlCnf::*f) const { cnf.*f = value; }
  void operator()(NativeField f) const {
    plat::Converted path = plat::SjisToUtf8(value);
    if (!path.lossy) cnf.*f.member = path.text;
  }
};

struct WrittenValue {
  const TTvlCnf &cnf;
  std::string operator()(bool TTvlCnf::*f) const { return cnf.*f ? "1" : "0"; }
  std::string operator()(std::int32_t TTvlCnf::*f) const { return std::to_string(cnf.*f); }
  std::string operator()(std::string TTvlCnf::*f) const { return WithoutLineBreaks(cnf.*f); }
  std::string operator()(NativeField f) const {
    plat::Converted path = plat::Utf8ToSjis(cnf.*f.member);
    // The value is given up whole rather than stripped, because a path or font name with bytes
    // missing would name something else.
    return path.lossy || HoldsLineBreakOrNul(path.text) ? std::string() : path.text;
  }
};

SettingsResult Failure(std::string message) {
  return SettingsResult{false, std::move(message)};
}

} // namespace

TTvlCnf DefaultTvlCnf(std::string desktopDir) {
  TTvlCnf cnf;
  cnf.fdir = std::move(desktopDir);
  return cnf;
}

void ReadTvlCnf(const IniFile &ini, TTvlCnf &cnf) {
  for (const Key &key : Keys)
    if (std::optional<std::string> value = ini.Read(key.section, key.name))
      std::visit(ReadField{cnf, *value}, key.field);
}

void WriteTvlCnf(const TTvlCnf &cnf, IniFile &ini) {
  ini.Write("Version", "Version", TvlCnfVersion);
  for (const Key &key : Keys)
    ini.Write(key.section, key.name, std::visit(WrittenValue{cnf}, key.field));
}

SettingsResult LoadSettings(TTvlCnf &cnf, TSettingsFileGuard &guard) {
  const TSettingsRead read = ReadSettingsFile(guard.Path());
  guard.Loaded(read);
  if (read.kind == TSettingsRead::Failed) return Failure(guard.FailureText(read));
  if (read.kind == TSettingsRead::Read) {
    // The copy starts from the current values, so keys absent from the file keep them, and the
    // caller's record changes only once parsing is done.
    TTvlCnf loaded = cnf;
    ReadTvlCnf(IniFile::Parse(read.bytes), loaded);
    cnf = std::move(loaded);
  }
  return {};
}

SettingsResult SaveSettings(const TTvlCnf &cnf, TSettingsFileGuard &guard,
                            const TSettingsAsk &ask) {
  // The file is read again because it may have changed since loading; its present text is what the
  // record is merged into.
  const TSettingsRead old = ReadSettingsFile(guard.Path());
  guard.Checked(old);
  // This stands outside the try block so that an exception from the user's question reaches the
  // caller instead of becoming a save error.
  const TSettingsFileGuard::TPermit permit = guard.BeforeWrite(ask);
  if (!permit.write) return permit.error.empty() ? SettingsResult{} : Failure(permit.error);
  try {
    IniFile ini =
        permit.fresh || old.kind != TSettingsRead::Read ? IniFile() : IniFile::Parse(old.bytes);
    WriteTvlCnf(cnf, ini);
    // The write goes to the permit's path, while a failure message names the guard's path.
    plat::WriteFileAtomically(permit.path, ini.Text());
    return {};
  } catch (const std::exception &e) {
    return Failure("設定ファイル " + guard.Path() + " を保存できませんでした（" +
                   plat::FailureReason(e) + "）。");
  }
}
