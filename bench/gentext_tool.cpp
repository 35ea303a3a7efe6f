// gentext_tool: writes a deterministic Japanese text for the benchmarks.
//
//   gentext_tool --mb N [--code sjis|euc] [--lines long|short|man] [--seed S] OUTFILE
//
// Japanese prose (kanji, hiragana, katakana, some half-width katakana, the
// punctuation 。、「」 and full-width symbols) mixed with ASCII words, digits and
// "@" signs; LF line breaks. Every line is 20-120 bytes long in either code
// ("long", the default), or 10-60 bytes ("short": about 3 million lines per
// 100 MB, like dictionaries, logs and man-page sources).
//
// "man" is shaped like the sources of the Japanese manual pages (manpages-ja,
// measured in Shift-JIS): about 3 million lines per 100 MB, 54% of them plain
// ASCII (requests such as ".TP", option names; 19 bytes on average), the others
// Japanese prose of 50 bytes on average of which a fifth is ASCII, the line
// lengths drawn from the pages' own distribution; 46% of all bytes are ASCII.
// The same seed gives the same lines in both codes ("twins"): the Shift-JIS
// file is N MB (N * 2^20 bytes, rounded up to the end of a line) and the
// EUC-JP file holds the same lines, a little longer because each half-width
// katakana takes two bytes there. N may be fractional (0.01).
//
// The vocabulary includes Shift-JIS characters whose trail byte is 0x5C
// ("ソ", "表", "能") or 0x40 ("ァ"), so that byte-wise searches that ignore
// character boundaries show up.
//
// Fixed words for search benchmarks, planted at known rates and not part of
// the ordinary vocabulary:
//   ASCII word:        "needle"   about once in 1000 lines
//   Japanese word:     "時計台"   about once in 1000 lines
//   alternation words: "東京", "大阪", "名古屋"  each about once in 3000 lines
#include "bench/SplitMix.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Tokens, in UTF-8; converted once to both codes at start-up.
const char *const kKanjiWords[] = {
    "日本", "文章",     "編集", "漢字", "変換", "表示", "機能", "設定", "保存", "文字", "番号",
    "改行", "検索",     "置換", "選択", "範囲", "行末", "先頭", "今日", "天気", "電車", "会社",
    "学校", "先生",     "学生", "時間", "場合", "問題", "結果", "研究", "経済", "社会", "自然",
    "言葉", "意味",     "世界", "表現", "可能", "性能", "能力", "方法", "説明", "情報", "処理",
    "記録", "春夏秋冬", "山川", "海岸", "森林", "雨雪", "風景", "写真", "音楽", "映画", "料理",
    "野菜", "果物",     "魚",   "肉",   "米",   "茶",   "酒",   "水",   "人",   "手紙", "新聞",
    "雑誌", "図書館",   "病院", "銀行", "駅",   "道路",
};
const char *const kHiragana[] = {
    "は",       "が",     "を",       "に",     "で",       "と",       "の",     "も",
    "から",     "まで",   "より",     "です",   "ます",     "した",     "しない", "される",
    "について", "として", "ような",   "ことが", "ものの",   "けれども", "そして", "しかし",
    "あるいは", "いつも", "ゆっくり", "すぐに", "たくさん", "すこし",
};
const char *const kKatakana[] = {
    "ソフト",   "テキスト",   "ファイル", "データ",     "メニュー", "ウィンドウ",   "ソース",
    "コード",   "キーボード", "マウス",   "プログラム", "ァイル",   "コンピュータ", "ネットワーク",
    "サーバー", "ボタン",     "ツール",   "テスト",     "ゲーム",   "ニュース",
};
const char *const kHalfKana[] = {"ｶﾞｯｺｳ", "ﾃｽﾄ", "ﾃﾞｰﾀ", "ｿﾌﾄ", "ﾊﾟｿｺﾝ", "ｱｲｳｴｵ", "ﾒﾆｭｰ"};
const char *const kAscii[] = {
    "the",  "text", "editor", "file", "line", "code", "Torvel", "UTF", "EUC",  "JIS",
    "SJIS", "data", "ok",     "foo",  "bar",  "baz",  "mail",   "www", "http", "test",
};
const char *const kPunct[] = {"。", "、", "「", "」", "　", "・", "＠", "（", "）", "！", "？"};
const char *const kAsciiPunct[] = {" ", " ", " ", ", ", ". ", "@", "-", "_", ":", "/"};

struct Token {
  std::string sjis, euc;
};

std::string Convert(iconv_t cd, const std::string &in) {
  std::string out(in.size() * 4 + 8, '\0');
  char *src = const_cast<char *>(in.data());
  size_t srcLeft = in.size();
  char *dst = out.data();
  size_t dstLeft = out.size();
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1))
    throw std::runtime_error("gentext_tool: cannot convert the word \"" + in + "\"");
  out.resize(out.size() - dstLeft);
  return out;
}

class Vocabulary {
public:
  Vocabulary() {
    iconv_t toSjis = iconv_open("CP932", "UTF-8");
    iconv_t toEuc = iconv_open("EUC-JP", "UTF-8");
    if (toSjis == reinterpret_cast<iconv_t>(-1) || toEuc == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error("gentext_tool: iconv lacks CP932 or EUC-JP");
    auto add = [&](std::vector<Token> &list, const auto &words) {
      for (const char *w : words)
        list.push_back({Convert(toSjis, w), Convert(toEuc, w)});
    };
    add(kanji, kKanjiWords);
    add(hira, kHiragana);
    add(kata, kKatakana);
    add(half, kHalfKana);
    add(ascii, kAscii);
    add(punct, kPunct);
    add(asciiPunct, kAsciiPunct);
    const char *fixed[] = {"needle", "時計台", "東京", "大阪", "名古屋"};
    add(planted, fixed);
    iconv_close(toSjis);
    iconv_close(toEuc);
  }
  std::vector<Token> kanji, hira, kata, half, ascii, punct, asciiPunct, planted;
};

struct Line {
  std::string sjis, euc;
  void Append(const Token &t) {
    sjis += t.sjis;
    euc += t.euc;
  }
  void AppendAscii(char c) {
    sjis += c;
    euc += c;
  }
};

const Token &Pick(Random &rnd, const std::vector<Token> &list) {
  return list[rnd.Below(static_cast<unsigned>(list.size()))];
}

// How often each kind of token comes, out of 100: the upper bound of each
// kind's share, in the order kanji, hiragana, katakana, half-width katakana,
// punctuation, ASCII words; ASCII punctuation takes the rest.
struct TokenMix {
  unsigned kanji, hira, kata, half, punct, ascii;
};
constexpr TokenMix kProseMix{30, 55, 65, 68, 78, 88};
// A manual page's Japanese lines: more ASCII between the Japanese (option
// names, commands, file names).
constexpr TokenMix kManMix{33, 57, 67, 68, 82, 93};

const Token &MixedToken(Random &rnd, const Vocabulary &v, const TokenMix &mix) {
  unsigned r = rnd.Below(100);
  if (r < mix.kanji) return Pick(rnd, v.kanji);
  if (r < mix.hira) return Pick(rnd, v.hira);
  if (r < mix.kata) return Pick(rnd, v.kata);
  if (r < mix.half) return Pick(rnd, v.half);
  if (r < mix.punct) return Pick(rnd, v.punct);
  if (r < mix.ascii) return Pick(rnd, v.ascii);
  return Pick(rnd, v.asciiPunct);
}

const Token &NextToken(Random &rnd, const Vocabulary &v) {
  return MixedToken(rnd, v, kProseMix);
}

const Token *PlantedToken(Random &rnd, const Vocabulary &v) {
  unsigned r = rnd.Below(3000);
  if (r < 3) return &v.planted[0]; // needle
  if (r < 6) return &v.planted[1]; // 時計台
  if (r < 7) return &v.planted[2]; // 東京
  if (r < 8) return &v.planted[3]; // 大阪
  if (r < 9) return &v.planted[4]; // 名古屋
  return nullptr;
}

void AppendNumber(Random &rnd, Line &line, size_t room) {
  std::string digits = std::to_string(rnd.Below(100000));
  for (size_t i = 0; i < digits.size() && i < room; ++i)
    line.AppendAscii(digits[i]);
}

// The lengths of the lines, line break excluded.
struct LineLengths {
  size_t shortest, longest;
};
constexpr LineLengths kLongLines{20, 120};
constexpr LineLengths kShortLines{10, 60};

// A measured distribution of line lengths: ranges of lengths and how many of
// a thousand lines fall into each.
struct LengthRange {
  size_t shortest, longest;
  unsigned perMille;
};
// The manual pages' lines (Shift-JIS bytes, line break excluded): those of
// ASCII only, and those holding Japanese.
constexpr LengthRange kManAsciiLengths[] = {
    {0, 0, 35},   {1, 4, 334},  {5, 9, 164},  {10, 14, 105}, {15, 19, 66},
    {20, 24, 38}, {25, 29, 33}, {30, 39, 44}, {40, 49, 35},  {50, 59, 34},
    {60, 69, 45}, {70, 79, 59}, {80, 89, 5},  {90, 99, 1},   {100, 119, 2},
};
constexpr LengthRange kManJapaneseLengths[] = {
    {1, 4, 15},    {5, 9, 61},     {10, 14, 61},   {15, 19, 39},  {20, 24, 57},  {25, 29, 49},
    {30, 39, 121}, {40, 49, 130},  {50, 59, 129},  {60, 69, 126}, {70, 79, 83},  {80, 89, 24},
    {90, 99, 18},  {100, 119, 42}, {120, 139, 35}, {140, 199, 8}, {200, 899, 2},
};
constexpr unsigned kManAsciiLinesPerMille = 541;

template <size_t N> size_t DrawLength(Random &rnd, const LengthRange (&ranges)[N]) {
  unsigned r = rnd.Below(1000);
  for (const LengthRange &range : ranges) {
    if (r < range.perMille)
      return range.shortest + rnd.Below(static_cast<unsigned>(range.longest - range.shortest + 1));
    r -= range.perMille;
  }
  return ranges[N - 1].longest;
}

const Token &NextManToken(Random &rnd, const Vocabulary &v) {
  return MixedToken(rnd, v, kManMix);
}

// Fills `line` up to `target` bytes (in EUC-JP) with tokens of `next`, then
// ASCII letters.
template <typename Next>
void FillLine(Random &rnd, const Vocabulary &v, size_t target, Line &line, Next next) {
  int misses = 0;
  while (line.euc.size() < target && misses < 4) {
    if (rnd.Below(20) == 0) {
      AppendNumber(rnd, line, target - line.euc.size());
      continue;
    }
    const Token &t = next(rnd, v);
    if (line.euc.size() + t.euc.size() <= target)
      line.Append(t), misses = 0;
    else
      ++misses;
  }
  while (line.euc.size() < target)
    line.AppendAscii(static_cast<char>('a' + rnd.Below(26)));
}

// One line of the given lengths in both codes (the EUC-JP form is the longer
// one).
void MakeLine(Random &rnd, const Vocabulary &v, LineLengths lengths, Line &line) {
  line.sjis.clear();
  line.euc.clear();
  const size_t target =
      lengths.shortest + rnd.Below(static_cast<unsigned>(lengths.longest - lengths.shortest + 1));
  if (const Token *p = PlantedToken(rnd, v)) line.Append(*p);
  FillLine(rnd, v, target, line, NextToken);
  while (line.sjis.size() < lengths.shortest)
    line.AppendAscii(static_cast<char>('a' + rnd.Below(26)));
  line.AppendAscii('\n');
}

// One line of a manual page's source: a line of ASCII (a request, option
// names) or one of Japanese prose.
void MakeManLine(Random &rnd, const Vocabulary &v, Line &line) {
  static const char *const kRequests[] = {".TP",  ".B ", ".BR ", ".I ",  ".SH ", ".PP",
                                          ".IP ", ".RS", ".RE",  "\\fB", "\\-"};
  line.sjis.clear();
  line.euc.clear();
  if (rnd.Below(1000) < kManAsciiLinesPerMille) {
    const size_t target = DrawLength(rnd, kManAsciiLengths);
    if (target > 0 && rnd.Below(100) < 45) {
      const char *request = kRequests[rnd.Below(std::size(kRequests))];
      for (const char *c = request; *c && line.euc.size() < target; ++c)
        line.AppendAscii(*c);
    }
    FillLine(rnd, v, target, line, [](Random &r, const Vocabulary &voc) -> const Token & {
      return r.Below(3) == 0 ? Pick(r, voc.asciiPunct) : Pick(r, voc.ascii);
    });
  } else {
    const size_t target = DrawLength(rnd, kManJapaneseLengths);
    if (const Token *p = PlantedToken(rnd, v)) line.Append(*p);
    FillLine(rnd, v, target, line, NextManToken);
  }
  line.AppendAscii('\n');
}

int Usage() {
  std::fputs(
      "usage: gentext_tool --mb N [--code sjis|euc] [--lines long|short|man] [--seed S] OUTFILE\n",
      stderr);
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  double mb = -1;
  bool euc = false;
  LineLengths lengths = kLongLines;
  bool man = false;
  uint64_t seed = 1;
  const char *outName = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--mb" && i + 1 < argc)
      mb = std::atof(argv[++i]);
    else if (a == "--code" && i + 1 < argc) {
      std::string c = argv[++i];
      if (c != "sjis" && c != "euc") return Usage();
      euc = c == "euc";
    } else if (a == "--lines" && i + 1 < argc) {
      std::string l = argv[++i];
      if (l != "long" && l != "short" && l != "man") return Usage();
      lengths = l == "short" ? kShortLines : kLongLines;
      man = l == "man";
    } else if (a == "--seed" && i + 1 < argc)
      seed = std::strtoull(argv[++i], nullptr, 10);
    else if (!a.empty() && a[0] != '-' && !outName)
      outName = argv[i];
    else
      return Usage();
  }
  if (mb <= 0 || !outName) return Usage();
  try {
    Vocabulary vocabulary;
    Random rnd(seed);
    FILE *out = std::fopen(outName, "wb");
    if (!out) {
      std::fprintf(stderr, "gentext_tool: %s: %s\n", outName, std::strerror(errno));
      return 1;
    }
    const uint64_t limit = static_cast<uint64_t>(mb * 1048576.0);
    uint64_t written = 0; // Shift-JIS bytes, the same stopping point for both codes
    std::string buffer;
    Line line;
    while (written < limit) {
      if (man)
        MakeManLine(rnd, vocabulary, line);
      else
        MakeLine(rnd, vocabulary, lengths, line);
      written += line.sjis.size();
      buffer += euc ? line.euc : line.sjis;
      if (buffer.size() >= (1u << 20)) {
        std::fwrite(buffer.data(), 1, buffer.size(), out);
        buffer.clear();
      }
    }
    std::fwrite(buffer.data(), 1, buffer.size(), out);
    if (std::fclose(out) != 0) {
      std::fprintf(stderr, "gentext_tool: %s: %s\n", outName, std::strerror(errno));
      return 1;
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
