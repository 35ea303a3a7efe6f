#include "model/Utf8Document.h"

#include "jtext/jconvert.h"

#include <filesystem>
#include <system_error>

namespace {

using TLostText = std::string (*)(long lost, const TTextPlace &first);

TUtf8Opened Decoded(std::string_view text, int jcode,
                    const std::function<void(const std::string &)> &tell, TLostText lostText) {
  TUtf8Decoded decoded = Utf8ToDocument(text);
  TUtf8Opened opened;
  opened.text = std::move(decoded.text);
  opened.JCode = jcode;
  opened.origin.pairs = decoded.pairs;
  opened.origin.lost = decoded.lost;
  opened.origin.firstLost = decoded.firstLost;
  opened.origin.JCode = opened.JCode;
  if (decoded.lost > 0 && tell) tell(lostText(decoded.lost, decoded.firstLost));
  return opened;
}

} // namespace

std::optional<TUtf8Opened> OpenAsUtf8(std::string_view text,
                                      const std::function<void(const std::string &)> &tell) {
  const int code = DetectUtf8(text);
  if (code == jcAscii) return std::nullopt;
  return Decoded(text, code == jcUtf8Bom ? jciUtf8Bom : jciUtf8, tell, &LostOnOpenText);
}

TUtf8Opened ReadAsUtf8(std::string_view text, int jcode,
                       const std::function<void(const std::string &)> &tell) {
  return Decoded(text, jcode, tell, &LostOnReadingAsUtf8Text);
}

std::string EncodeUtf8(std::string_view sjis, int jcode, const TUtf8Pairs &pairs,
                       long *unwritable) {
  TUtf8Encoded encoded = DocumentToUtf8(sjis, pairs, jcode == jciUtf8Bom);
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
  return "このファイルにはShift-JISで表せない文字が" + std::to_string(lost) + "文字あります" +
         FirstPlace(first) +
         "\r\nそれらの文字は〓に置き換えて開きます\r\n"
         "元のファイルに上書き保存すると、それらの文字は〓に置き換わります";
}

std::string LostOnReadingAsUtf8Text(long lost, const TTextPlace &first) {
  return "UTF-8として読めないバイトやShift-JISで表せない文字が" + std::to_string(lost) +
         "文字分あります" + FirstPlace(first) +
         "\r\nそれらは〓に置き換えて開きます\r\n"
         "元のファイルに上書き保存すると、それらは〓に置き換わります";
}

std::string LostOnSaveQuestion(const std::string &name, long lost) {
  return "\"" + name + "\"に上書き保存すると、開いたときにShift-JISで表せなかった" +
         std::to_string(lost) + "文字が〓に置き換わります\r\n上書き保存しますか？";
}

std::string UnwritableQuestion(const std::string &name, long unwritable) {
  return "\"" + name + "\"の文書には文字にならないバイトが" + std::to_string(unwritable) +
         "個あり、UTF-8では置換文字（U+FFFD）になります\r\n保存しますか？";
}

namespace {

// The same file under either name: equal names, or one file reached by both
// (a link, a relative name).
bool SameFile(const std::string &a, const std::string &b) {
  if (a == b) return true;
  std::error_code ec;
  const bool same = std::filesystem::equivalent(a, b, ec);
  return !ec && same;
}

} // namespace

bool AsksBeforeSaving(const TUtf8Origin &origin, const std::string &originFile,
                      const std::string &fileName, int jcode) {
  return origin.lost > 0 && jcode == origin.JCode && !originFile.empty() &&
         SameFile(originFile, fileName);
}

void SavedTo(TUtf8Origin &origin, const std::string &originFile, const std::string &fileName) {
  if (!originFile.empty() && SameFile(originFile, fileName)) origin.lost = 0;
}
