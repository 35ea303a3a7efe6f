/*
 * Builds a hint by cutting it to its long form, quoting both Shift-JIS texts as UTF-8 and putting
 * the quotes in place of the markers.
 */
#include "model/HintText.h"

#include "plat/CodePage.h"

std::string LongHint(std::string_view hint) {
  std::size_t bar = hint.find('|');
  return std::string(bar == std::string_view::npos ? hint : hint.substr(bar + 1));
}

std::string HintQuote(std::string_view sjis) {
  if (sjis.empty() || sjis.size() > MaxHintQuoteBytes) return {};
  return "「" + plat::SjisToUtf8(sjis).text + "」";
}

std::string SubstituteHintText(std::string_view hint, std::string_view clipboardSjis,
                               std::string_view selectionSjis) {
  const std::string text = LongHint(hint);
  // An empty or overlong text gives an empty quote, so its marker vanishes from the hint.
  const std::string clip = HintQuote(clipboardSjis);
  const std::string sel = HintQuote(selectionSjis);
  std::string out;
  out.reserve(text.size());
  // One pass over the hint, so a quoted text is never searched for markers.
  for (std::size_t i = 0; i < text.size();) {
    std::string_view rest = std::string_view(text).substr(i);
    if (rest.starts_with("$CT")) {
      out += clip;
      i += 3;
    } else if (rest.starts_with("$ST")) {
      out += sel;
      i += 3;
    } else {
      // Copying single bytes is enough, since "$" never occurs inside a UTF-8 multibyte character.
      out += text[i++];
    }
  }
  return out;
}
