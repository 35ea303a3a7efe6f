/*
 * Passes text between Shift-JIS and QString as UTF-16, leaving the mapping and the lossy report to
 * the code page functions.
 */
#include "plat/qt/QtStrings.h"

#include "plat/CodePage.h"

namespace plat {

QString SjisToQString(std::string_view sjis, bool *lossy) {
  const std::u16string utf16 = SjisToUtf16(sjis, lossy);
  // This constructor copies the units, so the local buffer may go.
  return QString(reinterpret_cast<const QChar *>(utf16.data()),
                 static_cast<qsizetype>(utf16.size()));
}

std::string QStringToSjis(const QString &text, bool *lossy) {
  const std::u16string_view utf16(reinterpret_cast<const char16_t *>(text.utf16()),
                                  static_cast<std::size_t>(text.size()));
  return Utf16ToSjis(utf16, lossy);
}

} // namespace plat
