// The help of torvel-text's commands speaks the user's language: Japanese
// under a Japanese UTF-8 locale, English otherwise (plat/MessageLocale.h).
#pragma once

#include "plat/MessageLocale.h"

inline const char *InUserLanguage(const char *english, const char *japanese) {
  return plat::JapaneseMessages() ? japanese : english;
}
