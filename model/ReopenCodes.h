// Reopening a document's file in a code the user names: the codes offered
// (文字コードを指定して開き直す), and the question asked first when the
// document holds unsaved changes.
#pragma once

#include "model/DocLoad.h"

#include <string>

struct TReopenCode {
  TReadAs as;
  const char *caption; // the menu item
  const char *hint;
};

// In menu order: Shift-JIS, EUC-JP, JIS converted, UTF-8, UTF-8 with BOM.
inline constexpr TReopenCode ReopenCodes[] = {
    {TReadAs::Sjis, "Shift-JIS(&S)", "Shift-JISとして開き直します"},
    {TReadAs::Euc, "EUC-JP(&E)", "EUC-JPとして開き直します"},
    {TReadAs::JisConverted, "JIS（Shift-JISに変換）(&J)",
     "JIS（ISO-2022-JP）をShift-JISに変換して開き直します（保存するとJISで書き込みます）"},
    {TReadAs::Utf8, "UTF-8(&U)", "UTF-8として開き直します"},
    {TReadAs::Utf8Bom, "UTF-8 (BOM)(&B)", "UTF-8として開き直し、BOM付きで保存します"},
};

// The question before reopening `name` (its name part) with unsaved
// changes, and its choices: the second, keeping the changes, is preselected.
std::string ReopenDiscardingQuestion(const std::string &name);
inline constexpr const char *ReopenChoices[] = {"開き直す", "キャンセル"};
