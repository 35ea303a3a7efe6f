// The settings record of the program and its file "part1" in the settings
// folder.
//
// String settings hold Shift-JIS text (DefFileName, FileExt) except `fdir`,
// which is a folder path, and `FontName`, a name of the desktop's fonts:
// those hold UTF-8 and are converted to and from Shift-JIS at the file.
#pragma once

#include "conf/IniFile.h"
#include "conf/SettingsFileGuard.h"

#include <cstdint>
#include <string>
#include <string_view>

// The fields bear the names of their keys in the file.
struct TTvlCnf {
  bool VToolBar = true;
  bool DefVSideBar = true;
  bool VStatusBar = true;
  bool KakomiAge = true;
  bool Max_State = false;
  std::int32_t Width = 768;
  std::int32_t Height = 480;
  std::int32_t KakomiInterval = 400;
  std::int32_t FIndex = 0;
  std::string DefFileName = "\x90\x56\x8B\x4B.txt"; // 新規.txt
  std::string fdir; // starts as the desktop folder: see DefaultTvlCnf
  std::string FileExt = "*.txt;*.htm;*.html;*.shtml;*.cgi";
  bool menugra = true;
  bool AutoIndent = false;
  bool ShowCR = true;
  bool ShowDS = true;
  bool ShowEOF = false;
  bool ShowTab = true;
  bool ShowUL = false;
  bool ShowLN = false;
  bool ShowCN = false;
  bool InsL = true;
  bool WordWrap = true;
  std::int32_t Column = 90;
  std::int32_t TabCount = 6;
  std::int32_t DefJCT = 1;
  std::int32_t DefRCT = 1;
  bool RforJ = true;
  bool Dialog = true;
  // A header or footer on printed pages (file name, page n/N, date): 0
  // none, 1 at the top, 2 at the bottom.
  std::int32_t PrintBanner = 0;
  // The status bar's panel of the caret: its line and column, the character
  // there, the document's code and line break.
  bool StatusPos = true;
  // A save keeps the undo history (within its byte budget) instead of
  // emptying it.
  bool KeepUndo = false;
  // The editor's font: the family (UTF-8; empty: the Japanese fixed font)
  // and its size in points.
  std::string FontName;
  std::int32_t FontSize = 9;
  // The colour theme (model/ColorTheme): 0 標準, 1 ダーク; -1 until the first
  // start chooses one by the desktop's preference.
  std::int32_t ColorTheme = -1;
  // The single byte 0x5C drawn as a backslash even where the font draws a
  // yen sign (documents in UTF-8 show what each character is anyway).
  bool ShowBackslash = false;

  friend bool operator==(const TTvlCnf &, const TTvlCnf &) = default;
};

// The defaults, with `fdir` set to the desktop folder (empty when there is
// none).
TTvlCnf DefaultTvlCnf(std::string desktopDir);

// Written to the section and key "Version" on every save; never read.
inline constexpr std::string_view TvlCnfVersion = "304";

// Fills `cnf` from the keys present in `ini`. A missing key, or a number or
// boolean whose value is not a decimal 32-bit number, leaves the field as it
// is. Any non-zero number is an "on" boolean. An `fdir` or `FontName` that is
// not valid Shift-JIS is left as it is too.
void ReadTvlCnf(const IniFile &ini, TTvlCnf &cnf);
// Writes "Version" and every key, in the order that gives a file written
// from scratch its order of sections. Booleans become 1 or 0. An `fdir` or
// `FontName` that Shift-JIS cannot hold, or that holds a line break, is
// written empty (new windows then start in the desktop folder, the editor
// takes the Japanese fixed font); line breaks and NUL bytes are dropped from
// the other strings.
void WriteTvlCnf(const TTvlCnf &cnf, IniFile &ini);

struct SettingsResult {
  bool ok = true;
  std::string error; // a message for the user (UTF-8) when !ok
};

// Reads "part1" (the file of `guard`) into `cnf` and tells the guard what it
// found. A missing file is no error and leaves `cnf` as it is. A file that
// cannot be read, or whose bytes are not Shift-JIS text (a NUL byte, say),
// leaves `cnf` as it is too and is reported in the result; the guard then
// holds the file's writes back until the user agrees. Never throws.
SettingsResult LoadSettings(TTvlCnf &cnf, TSettingsFileGuard &guard);

// Writes `cnf` to the guard's file, keeping the sections, keys and comments
// of the existing file that are not settings. The file is replaced
// atomically: a failed write leaves the old file intact and is reported. A
// file that could not be read, at the start or now, is not written unless
// the user agrees (`ask`; then the user's file is kept beside it first, see
// TSettingsFileGuard); without the user's consent nothing is written and
// the result is ok. A file that could not be kept is reported. Throws only
// what `ask` throws.
SettingsResult SaveSettings(const TTvlCnf &cnf, TSettingsFileGuard &guard,
                            const TSettingsAsk &ask = {});
