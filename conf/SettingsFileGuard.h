// One rule for every file of the settings folder: a file that could not be
// read, or whose bytes are not what this program writes, is never written
// over unless the user agrees, and then only after the user's file was kept
// beside it under a dated name ("part1-20250131-235959.broken"). A link that
// points at nothing is no file to replace: it stays, and with the user's
// consent the file is written where it points.
//
// The owner of a file's content (the settings record, the pick list's pairs,
// the template tree, the memo) keeps one guard for it, tells it what each
// read found, and asks it before each write.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// How the messages name a file of the settings folder and what it holds.
struct TSettingsFileKind {
  std::string_view label;    // "設定ファイル"
  std::string_view content;  // "設定"
  std::string_view fallback; // what the program uses instead: "既定の設定を使います。"
};

// The kind of the file `name` ("part1" to "part6"; any other is a plain
// "ファイル").
const TSettingsFileKind &SettingsFileKindOf(std::string_view name);

// Why `bytes` are not text this program writes into the settings folder: a
// NUL byte or a byte sequence that is not Shift-JIS (a lone or badly followed
// lead byte, 0x80, 0xA0, 0xFD to 0xFF). Empty when the bytes are fine. For
// the user (UTF-8).
std::string SettingsBytesProblem(std::string_view bytes);

// The lines of a settings file's text, whatever its line breaks (CR LF, LF
// or CR); a final line break adds no line.
std::vector<std::string> SettingsFileLines(const std::string &text);

// What reading a file of the settings folder found.
struct TSettingsRead {
  enum Kind { Read, Missing, Failed };
  Kind kind = Missing;
  std::string bytes;  // Read: the file's bytes
  std::string reason; // Failed: why, for the user (UTF-8)
};

// Reads the file at `path`. It fails when it cannot be read (a folder in
// its place, no permission), when its bytes are not Shift-JIS text, and when
// it is a link that points at nothing. Never throws.
TSettingsRead ReadSettingsFile(const std::string &path);

// A question to the user: text, choices, the 1-based preselected choice;
// returns the 1-based choice.
using TSettingsAsk = std::function<int(const std::string &, const std::vector<std::string> &, int)>;

// The note every report of a failed read ends with.
inline constexpr std::string_view KeptUntilAskedText =
    "このファイルは、確認するまで上書きしません。";

class TSettingsFileGuard {
public:
  explicit TSettingsFileGuard(std::string path);

  const std::string &Path() const { return FPath; }

  // The owner took what the read gave (the file's content, or its default
  // when missing): a failure holds writes back, a good read lets them go
  // again. True when the failure is news (none was noted since the last good
  // read), so that the owner reports it once.
  bool Loaded(const TSettingsRead &read);
  // A read just before writing, whose content the owner does not take: a
  // failure holds the write back, a good read changes nothing.
  void Checked(const TSettingsRead &read);
  // Writes are held back until the user agrees.
  bool Held() const { return FHeld; }

  // The report of a failed read: the file, the reason, what the program uses
  // instead, and that the file is kept until the user is asked.
  std::string FailureText(const TSettingsRead &read) const;

  struct TPermit {
    bool write = true;
    std::string path;   // where to write: the file, or where its link leads
    bool fresh = false; // the user's file was set aside: nothing of it to keep
    std::string error;  // for the user, when the file could not be kept
  };
  // Whether a write may go ahead now, and where to. While writes are held,
  // asks once (the preselected answer writes nothing); when the user agrees,
  // the file is first renamed to its dated ".broken" name beside it (a link
  // that points at nothing stays as it is). A "no", or a file that could not
  // be kept, holds every write of this run, without asking again, until a
  // good read. Throws only what `ask` throws.
  TPermit BeforeWrite(const TSettingsAsk &ask);

  // The date and time in a kept file's name ("20250131-235959", local time);
  // tests give their own.
  std::function<std::string()> Stamp;

private:
  std::string KeptName(const std::string &file) const;

  std::string FPath;
  const TSettingsFileKind *FKind;
  bool FHeld = false;
  bool FDeclined = false;
  bool FAsking = false;
};
