// The conversion `torvel-text convert` makes of a file's bytes, piece by
// piece as the file is read: the bytes written are exactly those that
// converting the whole file at once gives (the character code, then the line
// breaks of the first kind found in the converted text), and only a few
// pieces are ever held.
#pragma once

#include "jtext/RecodeStream.h"
#include "jtext/Utf8Text.h"

#include <cstddef>
#include <string>
#include <string_view>

class TConvertStream {
public:
  // source: the file's code as given or detected (jcAscii ... jcUtf8Bom);
  // target: jcSjis, jcEuc, jcJisNew, jcUtf8 or jcUtf8Bom; eol: leCrLf, leCr
  // or leLf. A source that is binary, undecided between EUC-JP and
  // Shift-JIS, or plain ASCII (unless the target is UTF-8 with the mark)
  // passes unconverted.
  TConvertStream(int source, int target, int eol, TPieceLayout layout = {});

  // Converts the start of `text` that its bytes complete (all of it when
  // `last`: the file ends there), appending to `out`; returns its length.
  // The caller gives the rest again, followed by the next bytes.
  std::size_t Put(std::string_view text, bool last, std::string &out);

  // From UTF-8 to a Japanese code: the characters written as the placeholder
  // 〓 so far (to EUC-JP only those it cannot hold, JIS X 0212 included),
  // and the place of the first.
  long Lost() const { return FDecode.Lost(); }
  TTextPlace FirstLost() const { return FDecode.FirstLost(); }
  // From EUC-JP: the three-byte (JIS X 0212) characters read, and of them
  // the ones written as 〓 because the target cannot hold them (kept in
  // UTF-8, through a table of codes, as the editor keeps them).
  long ThreeByte() const { return FRecode.ThreeByte(); }
  long ThreeByteLost() const { return FRecode.ThreeByteLost(); }

private:
  enum class Route { Pass, Utf8ToUtf8, FromUtf8, Utf8ToEuc, Japanese, ToUtf8 };
  std::size_t Recode(std::string_view text, bool last);
  std::size_t Utf8ToUtf8(std::string_view text, bool last);

  Route FRoute;
  bool FBom;
  bool FAtStart = true;
  TUtf8ToSjisStream FDecode;
  TRecodeStream FRecode;
  TSjisToUtf8Stream FEncode;
  TLineEndStream FLineEnds;
  TUdcTable FTable;       // the codes of EUC-JP's three-byte characters CP932 lacks
  std::string FMiddle;    // between the two conversions of a route that has two
  std::string FConverted; // converted, its line breaks not yet changed
};
