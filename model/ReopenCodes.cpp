/*
 * Puts the name, in double quotes, into a two-line question split by CRLF.
 */
#include "model/ReopenCodes.h"

std::string ReopenDiscardingQuestion(const std::string &name) {
  return "\"" + name +
         "\"を指定した文字コードで開き直すと、保存していない変更は失われます\r\n"
         "開き直しますか？";
}
