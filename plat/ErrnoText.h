// The reason of a failed system call in the words of the program's messages,
// which are Japanese whatever the user's locale is.
#pragma once

#include <string>

namespace plat {

// Why a call failed with `err`: glibc's own Japanese text when a Japanese
// locale is installed and glibc translates that error; else the program's
// text for the errors file work meets (a full disk, a missing permission, a
// read-only file system, ...); else the system's untranslated text with the
// number ("... (エラー番号 N)"). Thread-safe.
std::string ErrnoText(int err);

// The program's own text for `err`, worded as glibc's Japanese catalogue
// words it; empty for an error it does not know.
std::string ErrnoTableText(int err);

// glibc's Japanese text for `err`; empty when no Japanese locale is
// installed or glibc has no translation for it.
std::string GlibcJapaneseText(int err);

} // namespace plat
