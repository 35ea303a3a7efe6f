/*
 * Decides the code and line break of a loaded text and turns an edited text into the bytes of a
 * file. On opening, DetectForEditing tries UTF-8 first; for other text its detected value is what
 * ChooseCode takes, and the chosen JCode feeds DecideRCode. On saving, EncodeForSaving changes the
 * line breaks first and then converts by JCode.
 */
#include "model/DocCodec.h"

#include "jtext/Iso2022Jp.h"
#include "jtext/Utf8Exact.h"
#include "jtext/jconvert.h"

namespace {

const char UnsupportedWarning[] =
    "未対応文字コード又はバイナリファイルです\r\n保存するとファイルが壊れる可能性があります\r\n"
    "保存は各自の責任で行って下さい\r\n誤って開いた方は保存せずに閉じて下さい";

int AskCode(const TCodeSettings &s, const TAskFn &ask) {
  // Only answer 1 selects Shift-JIS; any other answer, a switched-off dialog or an empty callback
  // gives EUC-JP.
  if (!s.Dialog || !ask) return jciEuc;
  int answer =
      ask("文字コードを判別出来ませんでした", {"Shift-JISとして開く", "EUC-JPとして開く"}, 2);
  return answer == 1 ? jciSjis : jciEuc;
}

} // namespace

TCodeDetection DetectForEditing(std::string_view text) {
  TCodeDetection found;
  found.utf8 = OpenAsUtf8(text, [&](const std::string &t) { found.told.push_back(t); });
  // When UTF-8 was recognised, detected stays 0 and means nothing, so look at utf8 first.
  if (!found.utf8) found.detected = DetectJCode(text);
  return found;
}

TCodeChoice ChooseCode(int detected, const TCodeSettings &s, const TAskFn &ask,
                       const TTellFn &tell) {
  TCodeChoice out;
  switch (detected) {
  case jcAscii:
    out.JCode = s.DefJCT;
    break;
  case jcEuc:
    out.JCode = jciEuc;
    break;
  case jcSjis:
    out.JCode = jciSjis;
    break;
  case jcEucOrSjis:
    out.JCode = AskCode(s, ask);
    break;
  default: // binary or JIS: kept as it is, whatever DefJCT says
    if (tell) tell(UnsupportedWarning);
    out.JCode = s.DefJCT;
    out.Unconverted = true;
    break;
  }
  return out;
}

int DecideRCode(int lineEnd, int jcode, int currentRCode, const TCodeSettings &s) {
  switch (lineEnd) {
  case leCrLf:
    return rciCrLf;
  case leCr:
    return rciCr;
  case leLf:
    return rciLf;
  default:
    // Reached for a text without a line break. With RforJ on, the code decides; JIS and the
    // default code have no rule of their own and take DefRCT.
    if (!s.RforJ) return currentRCode;
    if (jcode == jciSjis) return rciCrLf;
    if (jcode == jciEuc || IsUtf8JCode(jcode)) return rciLf;
    return s.DefRCT;
  }
}

std::string EncodeForSaving(std::string text, int jcode, int rcode, bool unconverted,
                            const TUtf8Pairs &pairs, long *unwritable, const TUdcTable *table) {
  // Cleared at once because some paths below return without counting.
  if (unwritable) *unwritable = 0;
  if (rcode == rciLf)
    text = ChangeLineEnds(text, leLf);
  else if (rcode == rciCr)
    text = ChangeLineEnds(text, leCr);
  static const TUdcTable none;
  const TUdcTable &codes = table ? *table : none;
  if (IsUtf8JCode(jcode))
    return EncodeUtf8(unconverted ? RecodeText(text, jcSjis) : text, jcode, pairs, codes,
                      unwritable);
  if (jcode == jciJis) {
    if (unconverted) return RecodeText(text, jcJisNew);
    long lostCodes = 0; // the table's characters JIS lacks, written as 〓
    if (!codes.Empty()) text = DocumentToSjis(text, codes, &lostCodes);
    std::string jis = SjisToIso2022Jp(text, unwritable);
    // Added after the conversion so that both losses count: 2 table codes JIS lacks and 3
    // characters lost in the conversion give 5.
    if (unwritable) *unwritable += lostCodes;
    return jis;
  }
  // Shift-JIS and the default code end here; without table codes the text is already in its final
  // form.
  if (jcode != jciEuc) return codes.Empty() ? text : DocumentToSjis(text, codes, unwritable);
  // A document being edited is Shift-JIS by construction; detecting it again
  // would leave text of only half-width katakana as Shift-JIS in a file the
  // user asked to be EUC-JP. Text shown unconverted is still re-detected.
  if (unconverted) return RecodeText(text, jcEuc);
  return codes.Empty() ? RecodeTextFrom(text, jcSjis, jcEuc)
                       : DocumentToEuc(text, codes, unwritable);
}

std::string JisUnwritableQuestion(const std::string &name, long unwritable) {
  return "\"" + name + "\"の文書にはJISで表せない文字（外字やIBM拡張文字）が" +
         std::to_string(unwritable) + "文字あり、JISでは〓になります\r\n保存しますか？";
}

std::string NamePart(std::string_view path) {
  // Without a slash the whole path is the name; a path ending in a slash gives an empty one.
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
