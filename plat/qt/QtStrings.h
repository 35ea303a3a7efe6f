// Shift-JIS bytes and UTF-8 texts at the Qt edge.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace plat {

// Shift-JIS (CP932) bytes as a QString; bad bytes become U+FFFD.
QString SjisToQString(std::string_view sjis, bool *lossy = nullptr);
// A QString as Shift-JIS bytes; characters CP932 lacks become "?".
std::string QStringToSjis(const QString &text, bool *lossy = nullptr);
// The program's UTF-8 message and caption literals.
inline QString Utf8ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace plat
