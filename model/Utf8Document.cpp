/*
 * Turns UTF-8 bytes into a Shift-JIS document and back, and words the messages about characters
 * that do not survive. Opening fills a TUtf8Origin: its pairs and table are what EncodeUtf8 needs
 * on saving, its lost count and code are what AsksBeforeSaving looks at. SavedTo clears the count
 * once the source file has been replaced.
 */
#include "model/Utf8Document.h"

#include "jtext/BigBytes.h"
#include "jtext/Utf8Exact.h"
#include "jtext/jconvert.h"

#include <filesystem>
#include <system_error>

namespace {

using TLostText = std::string (*)(long lost, const TTextPlace &first);

// Both ways of opening end here and differ in the warning text, which is built only when something
// was lost and `tell` holds a function.
TUtf8Opened Opened(TUtf8Kept kept, int jcode, const std::function<void(const std::string &)> &tell,
                   TLostText lostText) {
  TUtf8Opened opened;
  opened.text = std::move(kept.text);
  opened.JCode = jcode;
  opened.origin.pairs = std::move(kept.pairs);
  opened.origin.table = std::move(kept.table);
  opened.origin.lost = kept.lost;
  opened.origin.firstLost = kept.firstLost;
  opened.origin.JCode = opened.JCode;
  if (kept.lost > 0 && tell) tell(lostText(kept.lost, kept.firstLost));
  return opened;
}

} // namespace

std::optional<TUtf8Opened> OpenAsUtf8(std::string_view text,
                                      const std::function<void(const std::string &)> &tell) {
  TUtf8Kept kept = KeepUtf8(text, ThreadsFor(text.size()));
  if (!kept.utf8) return std::nullopt;
  // The mark found in the file picks the code, so that EncodeUtf8, given this code, writes a mark
  // again.
  const int jcode = kept.bom ? jciUtf8Bom : jciUtf8;
  return Opened(std::move(kept), jcode, tell, &LostOnOpenText);
}

TUtf8Opened ReadAsUtf8(std::string_view text, int jcode,
                       const std::function<void(const std::string &)> &tell) {
  // The utf8 flag of the result is not looked at: the user has named the code, so there is always
  // a document to return.
  return Opened(KeepUtf8(text, ThreadsFor(text.size()), true), jcode, tell,
                &LostOnReadingAsUtf8Text);
}

std::string EncodeUtf8(std::string_view sjis, int jcode, const TUtf8Pairs &pairs,
                       const TUdcTable &table, long *unwritable) {
  TUtf8Encoded encoded = DocumentToUtf8(sjis, pairs, table, jcode == jciUtf8Bom);
  // Set even when nothing was lost, so the caller never sees a stale number.
  if (unwritable) *unwritable = encoded.lost;
  return std::move(encoded.bytes);
}

namespace {

// "（最初は3行目の5文字目）"
std::string FirstPlace(const TTextPlace &first) {
  return "（最初は" + std::to_string(first.line) + "行目の" + std::to_string(first.column) +
         "文字目）";
}

} // namespace

std::string LostOnOpenText(long lost, const TTextPlace &first) {
  return "このファイルにはShift-JISで表せない文字の種類が多く、そのうち" + std::to_string(lost) +
         "文字は保てません" + FirstPlace(first) +
         "\r\nそれらの文字は〓に置き換えて開きます\r\n"
         "元のファイルに上書き保存すると、それらの文字は〓に置き換わります";
}

std::string ThreeByteNotice(long count) {
  return "JIS X 0212（補助漢字）の文字が" + std::to_string(count) + "文字あります";
}

std::string ThreeByteLostText(long lost) {
  return "このファイルにはJIS X 0212（補助漢字）の文字の種類が多く、そのうち" +
         std::to_string(lost) +
         "文字は保てません\r\nそれらの文字は〓に置き換えて開きます\r\n"
         "元のファイルに上書き保存すると、それらの文字は〓に置き換わります";
}

std::string LostOnReadingAsUtf8Text(long lost, const TTextPlace &first) {
  return "UTF-8として読めないバイトやShift-JISで表せない文字が" + std::to_string(lost) +
         "文字分あります" + FirstPlace(first) +
         "\r\nそれらは〓に置き換えて開きます\r\n"
         "元のファイルに上書き保存すると、それらは〓に置き換わります";
}

std::string LostOnSaveQuestion(const std::string &name, long lost) {
  return "\"" + name + "\"に上書き保存すると、開いたときに保てなかった" + std::to_string(lost) +
         "文字が〓に置き換わります\r\n上書き保存しますか？";
}

std::string CharactersUnwritableQuestion(const std::string &name, const std::string &codeName,
                                         long count, long line, const std::string &first) {
  return "\"" + name + "\"の文書には" + codeName + "で表せない文字が" + std::to_string(count) +
         "文字あります（最初は" + std::to_string(line) + "行目の「" + first +
         "」）\r\nそれらの文字は〓に置き換えて保存します\r\n保存しますか？";
}

std::string UnwritableQuestion(const std::string &name, long unwritable) {
  return "\"" + name + "\"の文書には文字にならないバイトが" + std::to_string(unwritable) +
         "個あり、UTF-8では置換文字（U+FFFD）になります\r\n保存しますか？";
}

namespace {

// The same file under either name: equal names, or one file reached by both
// (a link, a relative name).
bool SameFile(const std::string &a, const std::string &b) {
  // Equal names are settled without the disk, and so match even when no such file exists.
  if (a == b) return true;
  std::error_code ec;
  // The error_code form reports failure instead of throwing; a name that cannot be resolved counts
  // as a different file.
  const bool same = std::filesystem::equivalent(a, b, ec);
  return !ec && same;
}

} // namespace

bool AsksBeforeSaving(const TUtf8Origin &origin, const std::string &originFile,
                      const std::string &fileName, int jcode) {
  // A file read as jciUtf8 (3) and saved as jciUtf8Bom (4) is not asked about, since the codes
  // differ. SameFile comes last because it may have to go to the disk.
  return origin.lost > 0 && jcode == origin.JCode && !originFile.empty() &&
         SameFile(originFile, fileName);
}

void SavedTo(TUtf8Origin &origin, const std::string &originFile, const std::string &fileName) {
  // Saving under another name keeps the count, so a later save over the source still asks. The
  // pairs and the table stay in either case, as later saves need them.
  if (!originFile.empty() && SameFile(originFile, fileName)) origin.lost = 0;
}
