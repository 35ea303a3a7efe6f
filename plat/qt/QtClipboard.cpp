/*
 * Carries text between the desktop clipboard and the program in both directions. The read methods
 * look for the private Shift-JIS format first and fall back on plain text, which is cut at its
 * first NUL and given CR LF breaks. The write methods put both formats into one QMimeData, the
 * plain one with CR LF turned back to LF. Only the clipboard pointer is kept between calls.
 */
#include "plat/qt/QtClipboard.h"

#include "plat/qt/QtStrings.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace plat {

// Going byte by byte works for Shift-JIS and UTF-8 alike, as neither has CR or LF inside a
// multi-byte character. A CR takes a following LF with it, so CR LF stays one break.
std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Drops a CR only when an LF comes right after it: CR CR LF becomes CR LF, and a CR at the end
// stays.
std::string CrLfToLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

std::string UpToNul(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

namespace {

// The characters (code points) of `text` that CP932 cannot hold. Only run
// when the conversion said something was lost.
int UnmappableCount(const QString &text) {
  // Characters are converted one at a time, as the flag for a whole text tells only that something
  // was lost. UCS-4 makes a surrogate pair count once.
  int count = 0;
  for (char32_t c : text.toUcs4()) {
    bool lossy = false;
    QStringToSjis(QString::fromUcs4(&c, 1), &lossy);
    if (lossy) ++count;
  }
  return count;
}

} // namespace

std::string ClipboardTextToSjis(const QString &text, int *replaced) {
  bool lossy = false;
  std::string sjis = ToCrLf(UpToNul(QStringToSjis(text, &lossy)));
  // Counts only up to the first NUL, to match the text returned; without a NUL, indexOf gives -1
  // and left(-1) is the whole text.
  if (replaced) *replaced = lossy ? UnmappableCount(text.left(text.indexOf(QChar(0)))) : 0;
  return sjis;
}

QtClipboard::QtClipboard(QClipboard *clipboard) : clipboard_(clipboard) {}

QClipboard *QtClipboard::Board() const {
  return clipboard_ ? clipboard_ : QGuiApplication::clipboard();
}

bool QtClipboard::HasText() const {
  const QClipboard *board = Board();
  const QMimeData *data = board ? board->mimeData() : nullptr;
  return data && (data->hasFormat(QString::fromLatin1(kSjisMimeType)) || data->hasText());
}

bool QtClipboard::ReadText(std::string &sjis, int *replaced) const {
  // Zeroed first, so the private format and the false returns report no losses.
  if (replaced) *replaced = 0;
  const QClipboard *board = Board();
  const QMimeData *data = board ? board->mimeData() : nullptr;
  if (!data) return false;
  if (data->hasFormat(QString::fromLatin1(kSjisMimeType))) {
    const QByteArray bytes = data->data(QString::fromLatin1(kSjisMimeType));
    sjis = UpToNul(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return true;
  }
  if (!data->hasText()) return false;
  sjis = ClipboardTextToSjis(data->text(), replaced);
  return true;
}

bool QtClipboard::Read(ClipboardContent &content) const {
  content = ClipboardContent();
  const QClipboard *board = Board();
  const QMimeData *data = board ? board->mimeData() : nullptr;
  if (!data) return false;
  if (data->hasFormat(QString::fromLatin1(kSjisMimeType))) {
    const QByteArray bytes = data->data(QString::fromLatin1(kSjisMimeType));
    // An absent format gives an empty array, so `meanings` is then empty.
    const QByteArray meanings = data->data(QString::fromLatin1(kCodesMimeType));
    content.exact = true;
    content.sjis =
        UpToNul(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    content.meanings.assign(meanings.constData(), static_cast<std::size_t>(meanings.size()));
    return true;
  }
  if (!data->hasText()) return false;
  const QByteArray utf8 = data->text().toUtf8();
  content.utf8 =
      ToCrLf(UpToNul(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
  return true;
}

bool QtClipboard::Write(std::string_view sjis, std::string_view utf8, std::string_view meanings) {
  QClipboard *board = Board();
  if (!board) return false;
  auto *data = new QMimeData;
  // Taken from `utf8` because codes in `sjis` may stand for characters beyond CP932. Only this
  // text is cut at a NUL here; the private bytes go in whole and are cut on reading.
  data->setText(Utf8ToQString(CrLfToLf(UpToNul(utf8))));
  data->setData(QString::fromLatin1(kSjisMimeType),
                QByteArray(sjis.data(), static_cast<qsizetype>(sjis.size())));
  if (!meanings.empty())
    data->setData(QString::fromLatin1(kCodesMimeType),
                  QByteArray(meanings.data(), static_cast<qsizetype>(meanings.size())));
  board->setMimeData(data); // the clipboard takes ownership
  return true;
}

bool QtClipboard::WriteText(std::string_view sjis) {
  QClipboard *board = Board();
  if (!board) return false;
  auto *data = new QMimeData;
  data->setText(SjisToQString(CrLfToLf(UpToNul(sjis))));
  data->setData(QString::fromLatin1(kSjisMimeType),
                QByteArray(sjis.data(), static_cast<qsizetype>(sjis.size())));
  board->setMimeData(data); // the clipboard takes ownership
  return true;
}

} // namespace plat
