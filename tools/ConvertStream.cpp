#include "tools/ConvertStream.h"

#include "jtext/jconvert.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsUtf8(int code) {
  return code == jcUtf8 || code == jcUtf8Bom;
}

bool PassesUnconverted(int source, int target) {
  return source == jcBinary || source == jcEucOrSjis || (source == jcAscii && target != jcUtf8Bom);
}

// The Japanese codes the one Japanese conversion of a route goes between.
int RecodeSource(int source) {
  return IsUtf8(source) ? jcSjis : source;
}
int RecodeTarget(int source, int target) {
  return IsUtf8(target) && !IsUtf8(source) ? jcSjis : target;
}

} // namespace

TConvertStream::TConvertStream(int source, int target, int eol, TPieceLayout layout)
    : FRoute(Route::Japanese), FBom(target == jcUtf8Bom), FDecode(layout),
      FRecode(RecodeSource(source), RecodeTarget(source, target), layout), FEncode(layout),
      FLineEnds(eol, layout) {
  if (IsUtf8(source) && IsUtf8(target))
    FRoute = Route::Utf8ToUtf8;
  else if (IsUtf8(source))
    FRoute = target == jcEuc ? Route::Utf8ToEuc : Route::FromUtf8;
  else if (IsUtf8(target))
    FRoute = PassesUnconverted(source, target) ? Route::Pass : Route::ToUtf8;
  // EUC-JP holds more than CP932: the decoder writes it itself.
  if (FRoute == Route::Utf8ToEuc) FDecode.ToEucJp();
  // From EUC-JP, the three-byte characters are counted; UTF-8 keeps them.
  if (source == jcEuc && FRoute == Route::ToUtf8) {
    FRecode.CountThreeByte(&FTable);
    FEncode.WithTable(&FTable);
  } else if (source == jcEuc && target == jcSjis) {
    FRecode.CountThreeByte(nullptr);
  }
}

std::size_t TConvertStream::Put(std::string_view text, bool last, std::string &out) {
  const std::size_t used = Recode(text, last);
  // Line breaks that stay as they are: the converted bytes are the output.
  if (FLineEnds.PassesUnchanged() && out.empty()) {
    out.swap(FConverted);
    return used;
  }
  FConverted.erase(0, FLineEnds.Put(FConverted, last, out));
  return used;
}

// The conversion of the character code, into FConverted.
std::size_t TConvertStream::Recode(std::string_view text, bool last) {
  std::size_t used = 0;
  switch (FRoute) {
  case Route::Pass:
    FConverted += text;
    return text.size();
  case Route::Utf8ToUtf8:
    return Utf8ToUtf8(text, last);
  case Route::Japanese:
    return FRecode.Put(text, last, FConverted);
  case Route::Utf8ToEuc:
    return FDecode.Put(text, last, FConverted);
  case Route::FromUtf8:
    used = FDecode.Put(text, last, FMiddle);
    FMiddle.erase(0, FRecode.Put(FMiddle, last, FConverted));
    return used;
  case Route::ToUtf8:
    if (FAtStart && FBom) FConverted += kBom;
    FAtStart = false;
    used = FRecode.Put(text, last, FMiddle);
    FMiddle.erase(0, FEncode.Put(FMiddle, last, FConverted));
    return used;
  }
  return used;
}

// UTF-8 stays UTF-8: only the byte-order mark is taken off or put on.
std::size_t TConvertStream::Utf8ToUtf8(std::string_view text, bool last) {
  std::size_t from = 0;
  if (FAtStart) {
    if (text.size() < kBom.size() && !last) return 0;
    FAtStart = false;
    if (text.substr(0, kBom.size()) == kBom) from = kBom.size();
    if (FBom) FConverted += kBom;
  }
  FConverted += text.substr(from);
  return text.size();
}
