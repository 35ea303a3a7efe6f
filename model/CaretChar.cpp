/*
 * Tells which character stands at the caret and words it as a short text or a full report.
 * CaretChar finds the row and offset, and DescribeSjisChar turns the bytes there into a TCaretChar
 * with code, row and cell, Unicode value and machine dependence. Both text functions work from
 * that record alone and answer first for a caret at a line or text end, where there is no
 * character to describe.
 */
#include "model/CaretChar.h"

#include "editor/SonEdit.h"
#include "jtext/Utf8Text.h"
#include "plat/CodePage.h"
#include "plat/Cp932Map.h"

#include <cstdio>

namespace {

bool InRange(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

// Row and cell of a double-byte Shift-JIS code, in CP932's numbering: lead
// bytes 0x81-0x9F give rows 1-62, 0xE0-0xFC rows 63-120; 0 where the trail
// byte is none.
void RowCell(int lead, int trail, int &ku, int &ten) {
  ku = ten = 0;
  if (!InRange(trail, 0x40, 0xFC) || trail == 0x7F) return;
  // Each lead byte covers two rows, and trail bytes from 0x9F up belong to the second. For 0x88
  // 0x9F the lead gives 7 * 2 + 1 = 15, the trail raises it to row 16, and the cell is 0x9F - 0x9E
  // = 1.
  ku = (lead <= 0x9F ? lead - 0x81 : lead - 0xC1) * 2 + 1;
  if (trail >= 0x9F) {
    ++ku;
    ten = trail - 0x9E;
  } else {
    // 0x7F is no trail byte, so the cells after it move down by one: 0x7E gives 63 and 0x80 gives
    // 64.
    ten = trail - 0x3F - (trail > 0x7F ? 1 : 0);
  }
}

// Works on rows as RowCell numbers them: lead 0x87 with a trail below 0x9F gives row 13, 0xED and
// 0xEE give 89-92, 0xF0-0xF9 give 95-114. Row 0, an invalid trail byte, falls through to None.
TMachineDependence DependenceOf(int ku) {
  if (ku == 13) return TMachineDependence::NecSpecial;
  if (InRange(ku, 89, 92)) return TMachineDependence::NecIbm;
  if (InRange(ku, 95, 114)) return TMachineDependence::UserDefined;
  if (InRange(ku, 115, 119)) return TMachineDependence::Ibm;
  return TMachineDependence::None;
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string CodeText(const TCaretChar &c) {
  return Hex(static_cast<unsigned>(c.code), c.bytes.size() == 2 ? 4 : 2);
}

std::string UnicodeText(char32_t cp) {
  return "U+" + Hex(static_cast<unsigned>(cp), 4);
}

std::string RowCellText(const TCaretChar &c) {
  return std::to_string(c.ku) + "区" + std::to_string(c.ten) + "点";
}

// How the report shows the character itself: blanks and controls by name.
std::string Shown(const TCaretChar &c) {
  if (c.unicode == U' ') return "（半角スペース）";
  if (c.unicode == U'\u3000') return "（全角スペース）";
  if (c.unicode == U'\t') return "（タブ）";
  if (c.unicode < 0x20 || c.unicode == 0x7F) return "（制御文字）";
  if (c.unicode == 0) return "（文字ではありません）";
  return plat::SjisToUtf8(c.bytes).text;
}

} // namespace

TCaretChar DescribeSjisChar(std::string_view bytes, const TUtf8Pairs *pairs) {
  TCaretChar c;
  if (bytes.empty()) return c;
  c.place = TCharPlace::Char;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  // A lead byte with nothing after it is described as a single byte, so bytes[1] is read only when
  // it exists.
  const bool twoBytes = plat::IsSjisLeadByte(lead) && bytes.size() >= 2;
  c.bytes = std::string(bytes.substr(0, twoBytes ? 2 : 1));
  c.code = twoBytes ? lead * 256 + static_cast<unsigned char>(bytes[1]) : lead;
  if (twoBytes) {
    RowCell(lead, static_cast<unsigned char>(bytes[1]), c.ku, c.ten);
    c.dependence = DependenceOf(c.ku);
  }
  c.halfKana = !twoBytes && InRange(lead, 0xA1, 0xDF);
  const char32_t cp = pairs ? pairs->WriteBack(c.code) : plat::Cp932ToUnicode(c.code);
  // Zero stands for "no Unicode value" in the record; the text functions test for it.
  c.unicode = cp == plat::kNoUnicode ? 0 : cp;
  return c;
}

TCaretChar CaretChar(const ZIvoVodu &edit, const TUtf8Pairs *pairs) {
  int row = edit.CaretRow(), col = edit.CaretCol();
  const int rows = edit.RowCount();
  // The end of a soft row is the start of the row it goes on in.
  while (row + 1 < rows && col >= edit.TextLength(row) &&
         !TSonStrings::RowEndsLine(edit.Lines().Row(row))) {
    col = 0;
    ++row;
  }
  const std::string_view text = edit.Lines().Row(row).substr(0, edit.TextLength(row));
  // The offset must be that of a character's first byte, since DescribeSjisChar takes the byte
  // there as a possible lead.
  if (col < static_cast<int>(text.size())) return DescribeSjisChar(text.substr(col), pairs);
  TCaretChar c;
  c.place =
      TSonStrings::HasEndMarker(edit.Lines().Row(row)) ? TCharPlace::TextEnd : TCharPlace::LineEnd;
  return c;
}

std::string DependenceName(TMachineDependence dependence) {
  switch (dependence) {
  case TMachineDependence::NecSpecial:
    return "NEC特殊文字";
  case TMachineDependence::NecIbm:
    return "NEC選定IBM拡張文字";
  case TMachineDependence::Ibm:
    return "IBM拡張文字";
  case TMachineDependence::UserDefined:
    return "外字（ユーザー定義文字）";
  case TMachineDependence::None:
    break;
  }
  return {};
}

std::string CaretCharShort(const TCaretChar &c) {
  if (c.place == TCharPlace::LineEnd) return "行末";
  if (c.place == TCharPlace::TextEnd) return "EOF";
  std::string text =
      (c.unicode ? UnicodeText(c.unicode) : std::string("U+----")) + " " + CodeText(c);
  // Row 0 means there is no row and cell, as for single bytes, so that part is left out.
  if (c.ku) text += " " + RowCellText(c);
  if (c.dependence != TMachineDependence::None) text += " 機種依存";
  return text;
}

std::string CaretCharReport(const TCaretChar &c) {
  if (c.place == TCharPlace::LineEnd) return "キャレットは行末にあります（文字はありません）";
  if (c.place == TCharPlace::TextEnd) return "キャレットは文書の末尾にあります（文字はありません）";
  std::string text =
      "文字：" + Shown(c) + "\r\nUnicode：" +
      (c.unicode ? UnicodeText(c.unicode) : std::string("なし（CP932に割り当てのないコード）")) +
      "\r\nShift-JIS：" + CodeText(c) + "\r\nJIS区点：";
  if (c.ku)
    text += RowCellText(c);
  else
    text += c.halfKana ? "なし（半角カタカナ、JIS X 0201）" : "なし（1バイト文字）";
  if (c.dependence != TMachineDependence::None)
    text += "\r\n\r\nこの文字は機種依存文字（" + DependenceName(c.dependence) +
            "）です。\r\n他の環境では別の文字に見えたり、メールやウェブのフォームで"
            "文字化けしたりすることがあります。";
  return text;
}
