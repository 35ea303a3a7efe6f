#include "jtext/CharTransforms.h"

#include "plat/CodePage.h"

#include <cstdint>
#include <type_traits>
#include <unordered_map>

const std::array<std::string_view, 90> FullKanaList = {
    "\x83\x94", "\x83\x94",                                     // ヴ ヴ
    "\x83\x4B", "\x83\x4D", "\x83\x4F", "\x83\x51", "\x83\x53", // ガ ギ グ ゲ ゴ
    "\x83\x55", "\x83\x57", "\x83\x59", "\x83\x5B", "\x83\x5D", // ザ ジ ズ ゼ ゾ
    "\x83\x5F", "\x83\x61", "\x83\x64", "\x83\x66", "\x83\x68", // ダ ヂ ヅ デ ド
    "\x83\x6F", "\x83\x72", "\x83\x75", "\x83\x78", "\x83\x7B", // バ ビ ブ ベ ボ
    "\x83\x70", "\x83\x73", "\x83\x76", "\x83\x79", "\x83\x7C", // パ ピ プ ペ ポ
    "\x83\x41", "\x83\x43", "\x83\x45", "\x83\x47", "\x83\x49", // ア イ ウ エ オ
    "\x83\x40", "\x83\x42", "\x83\x44", "\x83\x46", "\x83\x48", // ァ ィ ゥ ェ ォ
    "\x83\x4A", "\x83\x4C", "\x83\x4E", "\x83\x50", "\x83\x52", // カ キ ク ケ コ
    "\x83\x54", "\x83\x56", "\x83\x58", "\x83\x5A", "\x83\x5C", // サ シ ス セ ソ
    "\x83\x5E", "\x83\x60", "\x83\x63", "\x83\x65", "\x83\x67", // タ チ ツ テ ト
    "\x83\x69", "\x83\x6A", "\x83\x6B", "\x83\x6C", "\x83\x6D", // ナ ニ ヌ ネ ノ
    "\x83\x6E", "\x83\x71", "\x83\x74", "\x83\x77", "\x83\x7A", // ハ ヒ フ ヘ ホ
    "\x83\x7D", "\x83\x7E", "\x83\x80", "\x83\x81", "\x83\x82", // マ ミ ム メ モ
    "\x83\x89", "\x83\x8A", "\x83\x8B", "\x83\x8C", "\x83\x8D", // ラ リ ル レ ロ
    "\x83\x84", "\x83\x90", "\x83\x86", "\x83\x91", "\x83\x88", // ヤ ヰ ユ ヱ ヨ
    "\x83\x40", "\x83\x42", "\x83\x44", "\x83\x46", "\x83\x48", // ァ ィ ゥ ェ ォ
    "\x83\x83", "\x83\x85", "\x83\x87",                         // ャ ュ ョ
    "\x83\x8F", "\x83\x92", "\x83\x93", "\x81\x5B", "\x83\x62", // ワ ヲ ン ー ッ
};

const std::array<std::string_view, 90> HalfKanaList = {
    "\xB3\xDE", "\xB3\xDE",                                     // ｳﾞ ｳﾞ
    "\xB6\xDE", "\xB7\xDE", "\xB8\xDE", "\xB9\xDE", "\xBA\xDE", // ｶﾞ ｷﾞ ｸﾞ ｹﾞ ｺﾞ
    "\xBB\xDE", "\xBC\xDE", "\xBD\xDE", "\xBE\xDE", "\xBF\xDE", // ｻﾞ ｼﾞ ｽﾞ ｾﾞ ｿﾞ
    "\xC0\xDE", "\xC1\xDE", "\xC2\xDE", "\xC3\xDE", "\xC4\xDE", // ﾀﾞ ﾁﾞ ﾂﾞ ﾃﾞ ﾄﾞ
    "\xCA\xDE", "\xCB\xDE", "\xCC\xDE", "\xCD\xDE", "\xCE\xDE", // ﾊﾞ ﾋﾞ ﾌﾞ ﾍﾞ ﾎﾞ
    "\xCA\xDF", "\xCB\xDF", "\xCC\xDF", "\xCD\xDF", "\xCE\xDF", // ﾊﾟ ﾋﾟ ﾌﾟ ﾍﾟ ﾎﾟ
    "\xB1",     "\xB2",     "\xB3",     "\xB4",     "\xB5",     // ｱ ｲ ｳ ｴ ｵ
    "\xA7",     "\xA8",     "\xA9",     "\xAA",     "\xAB",     // ｧ ｨ ｩ ｪ ｫ
    "\xB6",     "\xB7",     "\xB8",     "\xB9",     "\xBA",     // ｶ ｷ ｸ ｹ ｺ
    "\xBB",     "\xBC",     "\xBD",     "\xBE",     "\xBF",     // ｻ ｼ ｽ ｾ ｿ
    "\xC0",     "\xC1",     "\xC2",     "\xC3",     "\xC4",     // ﾀ ﾁ ﾂ ﾃ ﾄ
    "\xC5",     "\xC6",     "\xC7",     "\xC8",     "\xC9",     // ﾅ ﾆ ﾇ ﾈ ﾉ
    "\xCA",     "\xCB",     "\xCC",     "\xCD",     "\xCE",     // ﾊ ﾋ ﾌ ﾍ ﾎ
    "\xCF",     "\xD0",     "\xD1",     "\xD2",     "\xD3",     // ﾏ ﾐ ﾑ ﾒ ﾓ
    "\xD7",     "\xD8",     "\xD9",     "\xDA",     "\xDB",     // ﾗ ﾘ ﾙ ﾚ ﾛ
    "\xD4",     "\x83\x90", "\xD5",     "\x83\x91", "\xD6",     // ﾔ ヰ ﾕ ヱ ﾖ
    "\xA7",     "\xA8",     "\xA9",     "\xAA",     "\xAB",     // ｧ ｨ ｩ ｪ ｫ
    "\xAC",     "\xAD",     "\xAE",                             // ｬ ｭ ｮ
    "\xDC",     "\xA6",     "\xDD",     "\xB0",     "\xAF",     // ﾜ ｦ ﾝ ｰ ｯ
};

const std::array<char, 32> HalfSymbols = {
    '?', '!', '"', '`', '\'', '#',  '%', '&', '(', ')', '*', '+', ',', '-', '.', '/',
    '<', '=', '>', '@', '[',  '\\', ']', '^', '|', ' ', '~', '{', '}', '$', '_', ' ',
};

const std::array<std::string_view, 32> FullSymbols = {
    "\x81\x48", "\x81\x49", "\x81\x68", "\x81\x65", // ？ ！ ” ‘
    "\x81\x66", "\x81\x94", "\x81\x93", "\x81\x95", // ’ ＃ ％ ＆
    "\x81\x69", "\x81\x6A", "\x81\x96", "\x81\x7B", // （ ） ＊ ＋
    "\x81\x43", "\x81\x7C", "\x81\x44", "\x81\x5E", // ， － ． ／
    "\x81\x83", "\x81\x81", "\x81\x84", "\x81\x97", // ＜ ＝ ＞ ＠
    "\x81\x6D", "\x81\x8F", "\x81\x6E", "\x81\x4F", // ［ ￥ ］ ＾
    "\x81\x62", "\x81\x40", "\x81\x60", "\x81\x6F", // ｜ 　 ～ ｛
    "\x81\x70", "\x81\x90", "\x81\x51", "\x81\x40", // ｝ ＄ ＿ 　
};

namespace {

using Code = std::uint16_t; // a character of one or two bytes, first byte high

unsigned char Byte(std::string_view s, std::size_t p) {
  return static_cast<unsigned char>(s[p]);
}

// Bytes taken by the character at p: a lead byte takes the byte after it when
// there is one.
std::size_t CharLen(std::string_view s, std::size_t p) {
  return plat::IsSjisLeadByte(Byte(s, p)) && p + 1 < s.size() ? 2 : 1;
}

Code CodeOf(std::string_view chr) {
  return chr.size() == 2 ? static_cast<Code>(Byte(chr, 0) << 8 | Byte(chr, 1)) : Byte(chr, 0);
}

void AppendPair(std::string &out, unsigned lead, unsigned trail) {
  out += static_cast<char>(lead);
  out += static_cast<char>(trail);
}

// Maps each entry of `from` to the entry of `to` with the same number; an
// entry that occurs twice keeps its first partner, as a run through the lists
// in order would.
template <class From, class To, std::size_t N>
std::unordered_map<Code, To> FirstMatchMap(const std::array<From, N> &from,
                                           const std::array<To, N> &to) {
  std::unordered_map<Code, To> map;
  for (std::size_t i = 0; i < N; ++i) {
    if constexpr (std::is_same_v<From, char>)
      map.emplace(static_cast<unsigned char>(from[i]), to[i]);
    else
      map.emplace(CodeOf(from[i]), to[i]);
  }
  return map;
}

const std::unordered_map<Code, std::string_view> &FullToHalfKana() {
  static const auto map = FirstMatchMap(FullKanaList, HalfKanaList);
  return map;
}

// Half-width entries of one byte, and those of two bytes (a kana with its
// voiced mark, or ヰ and ヱ, which stand for themselves).
const std::unordered_map<Code, std::string_view> &HalfToFullKana() {
  static const auto map = FirstMatchMap(HalfKanaList, FullKanaList);
  return map;
}

template <class Map> auto Find(const Map &map, Code code) -> const typename Map::mapped_type * {
  auto it = map.find(code);
  return it == map.end() ? nullptr : &it->second;
}

} // namespace

std::string KatakanaToHiragana(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t p = 0; p < text.size();) {
    std::size_t len = CharLen(text, p);
    unsigned t = len == 2 ? Byte(text, p + 1) : 0;
    if (len == 2 && Byte(text, p) == 0x83 && t == 0x94) {
      out += "\x82\xA4\x81\x4A"; // ヴ -> う゛
    } else if (len == 2 && Byte(text, p) == 0x83 && t >= 0x40 && t <= 0x7E) {
      AppendPair(out, 0x82, t + 0x5F); // ァ..ミ
    } else if (len == 2 && Byte(text, p) == 0x83 &&
               ((t >= 0x80 && t <= 0x8F) || t == 0x92 || t == 0x93)) {
      AppendPair(out, 0x82, t + 0x5E); // ム..ワ, ヲ, ン: the katakana row skips 0x7F
    } else if (len == 2 && Byte(text, p) == 0x83 && (t == 0x90 || t == 0x91)) {
      AppendPair(out, 0x82, t == 0x90 ? 0xEE : 0xEF); // ヰ ヱ
    } else {
      out.append(text, p, len);
    }
    p += len;
  }
  return out;
}

namespace {

// The length of the voiced mark (゛ or ﾞ) starting at p, or 0 when there is none.
std::size_t VoicedMarkAt(std::string_view s, std::size_t p) {
  if (p >= s.size()) return 0;
  if (Byte(s, p) == 0xDE) return 1;
  if (Byte(s, p) == 0x81 && p + 1 < s.size() && Byte(s, p + 1) == 0x4A) return 2;
  return 0;
}

} // namespace

std::string HiraganaToKatakana(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t p = 0; p < text.size();) {
    std::size_t len = CharLen(text, p);
    unsigned t = len == 2 ? Byte(text, p + 1) : 0;
    bool hira = len == 2 && Byte(text, p) == 0x82;
    std::size_t mark = hira && t == 0xA4 ? VoicedMarkAt(text, p + 2) : 0;
    if (mark != 0) {
      out += "\x83\x94"; // う゛ or うﾞ -> ヴ
      len += mark;
    } else if (hira && t >= 0x9F && t <= 0xDD) {
      AppendPair(out, 0x83, t - 0x5F); // ぁ..み
    } else if (hira && ((t >= 0xDE && t <= 0xED) || t == 0xF0 || t == 0xF1)) {
      AppendPair(out, 0x83, t - 0x5E); // む..わ, を, ん
    } else if (hira && (t == 0xEE || t == 0xEF)) {
      AppendPair(out, 0x83, t == 0xEE ? 0x90 : 0x91); // ゐ ゑ
    } else {
      out.append(text, p, len);
    }
    p += len;
  }
  return out;
}

std::string FullKanaToHalf(std::string_view text) {
  const auto &map = FullToHalfKana();
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t p = 0; p < text.size();) {
    std::size_t len = CharLen(text, p);
    const std::string_view *half = len == 2 ? Find(map, CodeOf(text.substr(p, 2))) : nullptr;
    if (half)
      out += *half;
    else
      out.append(text, p, len);
    p += len;
  }
  return out;
}

// One pass that matches, at each character, a two-byte entry before a
// one-byte one. It gives what running through the lists in order gives: the
// two-byte entries precede the one-byte ones, and no two-byte entry can
// overlap another because their second byte (a voiced mark) never starts one.
std::string HalfKanaToFull(std::string_view text) {
  const auto &map = HalfToFullKana();
  std::string out;
  out.reserve(text.size());
  for (std::size_t p = 0; p < text.size();) {
    std::size_t len = CharLen(text, p);
    const std::string_view *full = nullptr;
    if (p + 1 < text.size()) {
      // A single-byte character and the next one, or one double-byte character.
      std::size_t nextLen = len == 2 ? 0 : CharLen(text, p + 1);
      if (len == 2 || nextLen == 1) full = Find(map, CodeOf(text.substr(p, 2)));
      if (full) len = 2;
    }
    if (!full && len == 1) full = Find(map, Byte(text, p));
    if (full)
      out += *full;
    else
      out.append(text, p, len);
    p += len;
  }
  return out;
}

std::string FullAlnumToHalf(std::string_view text) {
  static const auto symbols = FirstMatchMap(FullSymbols, HalfSymbols);
  std::string out;
  out.reserve(text.size());
  for (std::size_t p = 0; p < text.size();) {
    std::size_t len = CharLen(text, p);
    unsigned t = len == 2 ? Byte(text, p + 1) : 0;
    bool row2 = len == 2 && Byte(text, p) == 0x82;
    const char *symbol = len == 2 ? Find(symbols, CodeOf(text.substr(p, 2))) : nullptr;
    if (row2 && ((t >= 0x4F && t <= 0x58) || (t >= 0x60 && t <= 0x79)))
      out += static_cast<char>(t - 0x1F); // ０..９, Ａ..Ｚ
    else if (row2 && t >= 0x81 && t <= 0x9A)
      out += static_cast<char>(t - 0x20); // ａ..ｚ
    else if (symbol)
      out += *symbol;
    else
      out.append(text, p, len);
    p += len;
  }
  return out;
}

std::string HalfAlnumToFull(std::string_view text) {
  static const auto symbols = FirstMatchMap(HalfSymbols, FullSymbols);
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t p = 0; p < text.size();) {
    std::size_t len = CharLen(text, p);
    unsigned c = Byte(text, p);
    const std::string_view *symbol = len == 1 ? Find(symbols, c) : nullptr;
    if (len == 1 && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')))
      AppendPair(out, 0x82, c + 0x1F);
    else if (len == 1 && c >= 'a' && c <= 'z')
      AppendPair(out, 0x82, c + 0x20);
    else if (symbol)
      out += *symbol;
    else
      out.append(text, p, len);
    p += len;
  }
  return out;
}

// The marked-up characters are ASCII bytes below 0x40, which are never the
// second byte of a double-byte character, so a byte-wise scan is safe.
std::string HtmlEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case ' ':
      out += "&nbsp;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

// One left-to-right pass. Every entity begins with "&" and ends with the first
// ";", so no two occurrences overlap and a replaced character never forms a
// new entity: this gives the same text as replacing "&lt;", "&gt;", "&quot;",
// "&nbsp;" and last "&amp;" one after another (so &amp;lt; becomes &lt;).
std::string HtmlDecode(std::string_view text) {
  static constexpr std::pair<std::string_view, char> entities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&nbsp;", ' '}, {"&amp;", '&'}};
  std::string out;
  out.reserve(text.size());
  for (std::size_t p = 0; p < text.size();) {
    std::size_t taken = 0;
    if (text[p] == '&') {
      for (const auto &[entity, chr] : entities) {
        if (text.substr(p, entity.size()) != entity) continue;
        out += chr;
        taken = entity.size();
        break;
      }
    }
    if (taken == 0) {
      out += text[p];
      taken = 1;
    }
    p += taken;
  }
  return out;
}

namespace {

std::string_view TrimControls(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20)
    s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20)
    s.remove_suffix(1);
  return s;
}

// The first offset of `c` at or after `from`, remembered between calls so that
// a scan that only moves forward reads the text once.
class NextOf {
public:
  NextOf(std::string_view text, char c) : text_(text), c_(c), pos_(text.find(c)) {}
  std::size_t From(std::size_t from) {
    if (pos_ != std::string_view::npos && pos_ < from) pos_ = text_.find(c_, from);
    return pos_;
  }

private:
  std::string_view text_;
  char c_;
  std::size_t pos_;
};

} // namespace

std::string StripHtmlTags(std::string_view text) {
  constexpr auto npos = std::string_view::npos;
  NextOf nextLt(text, '<'), nextGt(text, '>');
  std::string out;
  std::size_t rest = 0; // the rest of the text starts here
  bool inTag = false;
  while (rest < text.size() && nextLt.From(rest) != npos) {
    if (inTag) {
      rest = nextGt.From(rest) + 1;
    } else {
      std::size_t lt = nextLt.From(rest);
      out += TrimControls(text.substr(rest, lt - rest));
      rest = lt + 1;
    }
    std::size_t gt = nextGt.From(rest), lt = nextLt.From(rest);
    inTag = gt != npos && lt != npos && gt < lt;
  }
  std::size_t gt = nextGt.From(rest);
  if (gt != npos)
    out += TrimControls(text.substr(gt + 1));
  else
    out += text.substr(rest);
  return out;
}

const std::array<CharTransformCommand, 9> CharTransformCommands = {{
    {"全角カタカナ→ひらがな変換(&H)", KatakanaToHiragana},
    {"ひらがな→全角カタカナ変換(&K)", HiraganaToKatakana},
    {"全角カタカナ→半角カタカナ変換(&S)", FullKanaToHalf},
    {"半角カタカナ→全角カタカナ変換(&W)", HalfKanaToFull},
    {"全角英数→半角英数(&1)", FullAlnumToHalf},
    {"半角英数→全角英数(&2)", HalfAlnumToFull},
    {"HTML特殊文字のエンコード(&E)", HtmlEncode},
    {"HTML特殊文字のデコード(&D)", HtmlDecode},
    {"HTMLタグの削除(&T)", StripHtmlTags},
}};
