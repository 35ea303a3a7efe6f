#include "jtext/EucThreeByte.h"

#include "jtext/BigBytes.h"
#include "jtext/Utf8Decode.h"
#include "plat/Cp932Map.h"
#include "plat/EucJpMs.h"

#include <cstring>

namespace {

using Byte = unsigned char;

inline bool IsCell(Byte b) {
  return b >= 0xA1 && b <= 0xFE;
}

// Steps through a piece as EucToSjis does: a byte up to 0x80 (or 0xFF) alone,
// 0x8F with two cell bytes as a three-byte character (`onThree` gets the
// index of its row and cell), any other lead with the byte after it as a
// two-byte character (`onTwo` gets the lead and where it stands).
template <typename OnThree, typename OnTwo>
void StepEuc(std::string_view piece, OnThree onThree, OnTwo onTwo) {
  const std::size_t n = piece.size();
  for (std::size_t i = 0; i < n;) {
    const Byte b = piece[i];
    if (b <= 0x80 || b == 0xFF) {
      ++i;
    } else if (b == 0x8F && n - i >= 3 && IsCell(piece[i + 1]) && IsCell(piece[i + 2])) {
      onThree(ThreeByteIndex(piece[i + 1], piece[i + 2]));
      i += 3;
    } else {
      onTwo(b, i);
      i += 2;
    }
  }
}

// The three-byte characters of one piece: how often each occurs, and the
// order in which they first do.
struct PieceFinds {
  std::vector<long> times = std::vector<long>(94 * 94, 0);
  std::vector<std::size_t> order;
};

// Only a piece holding 0x8F needs the walk.
void FindThreeBytes(std::string_view piece, PieceFinds &finds) {
  if (!std::memchr(piece.data(), 0x8F, piece.size())) return;
  StepEuc(
      piece,
      [&](std::size_t k) {
        if (finds.times[k]++ == 0) finds.order.push_back(k);
      },
      [](Byte, std::size_t) {});
}

// The codes of the user-defined area that two-byte characters of a piece
// stand for themselves (EUC-JP-MS's user-defined rows 0xF5-0xF8 and
// 0xFD-0xFE).
void FindOwnCodes(std::string_view piece, std::vector<int> &codes) {
  StepEuc(
      piece, [](std::size_t) {},
      [&](Byte b, std::size_t i) {
        if (((b >= 0xF5 && b <= 0xF8) || b >= 0xFD) && i + 1 < piece.size() &&
            IsCell(piece[i + 1])) {
          const char32_t cp = plat::EucJpMsTwoByteToUnicode(b, piece[i + 1]);
          const int code = cp == plat::kNoUnicode ? plat::kNoCp932 : plat::Cp932FromUnicode(cp);
          if (IsUdcCode(code)) codes.push_back(code);
        }
      });
}

// Reserves in `table` the codes the text's own user-defined characters
// stand for, before any is given to a three-byte character.
void ReserveOwnCodes(std::string_view euc, const std::vector<std::size_t> &bounds,
                     TUdcTable &table) {
  std::vector<std::vector<int>> found(bounds.size() - 1);
  RunEach(found.size(), [&](std::size_t k) {
    FindOwnCodes(euc.substr(bounds[k], bounds[k + 1] - bounds[k]), found[k]);
  });
  for (const std::vector<int> &codes : found)
    for (int code : codes)
      table.Reserve(code);
}

} // namespace

const TThreeByteCodes &Cp932ThreeByteCodes() {
  static const TThreeByteCodes codes = [] {
    TThreeByteCodes c(94 * 94, 0);
    for (int second = 0xA1; second <= 0xFE; ++second)
      for (int third = 0xA1; third <= 0xFE; ++third) {
        const char32_t cp =
            plat::EucJpMsThreeByteToUnicode(static_cast<Byte>(second), static_cast<Byte>(third));
        const int code = cp == plat::kNoUnicode ? plat::kNoCp932 : plat::Cp932FromUnicode(cp);
        if (code > 0) c[ThreeByteIndex(second, third)] = static_cast<std::uint16_t>(code);
      }
    return c;
  }();
  return codes;
}

TEucThreeByte SurveyEucThreeByte(std::string_view euc, TUdcTable *table, unsigned pieces) {
  const std::vector<std::size_t> bounds = LineFeedPieces(euc, pieces);
  std::vector<PieceFinds> finds(bounds.size() - 1);
  RunEach(finds.size(), [&](std::size_t k) {
    FindThreeBytes(euc.substr(bounds[k], bounds[k + 1] - bounds[k]), finds[k]);
  });
  TEucThreeByte out;
  out.codes = Cp932ThreeByteCodes();
  for (const PieceFinds &f : finds)
    for (std::size_t k : f.order)
      if (table && IsUdcCode(out.codes[k])) table->Reserve(out.codes[k]);
  std::vector<long> times(94 * 94, 0);
  std::vector<std::size_t> order;
  bool needCodes = false;
  for (const PieceFinds &f : finds)
    for (std::size_t k : f.order) {
      if (times[k] == 0) order.push_back(k);
      times[k] += f.times[k];
      needCodes = needCodes || out.codes[k] == 0;
    }
  if (table && needCodes) ReserveOwnCodes(euc, bounds, *table);
  for (std::size_t k : order) {
    out.count += times[k];
    std::uint16_t &code = out.codes[k];
    if (code != 0 && !(table && IsUdcCode(code) && table->Has(code))) continue;
    const char32_t cp = plat::EucJpMsThreeByteToUnicode(static_cast<Byte>(0xA1 + k / 94),
                                                        static_cast<Byte>(0xA1 + k % 94));
    std::string text;
    if (cp != plat::kNoUnicode) AppendUtf8(text, cp);
    const int given = table ? table->Add(text) : -1;
    code = given < 0 ? 0 : static_cast<std::uint16_t>(given);
    if (given < 0) out.lost += times[k];
  }
  return out;
}
