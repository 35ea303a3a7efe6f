/*
 * Picks one locale name from the environment, demands a UTF-8 codeset in it, and then tests the
 * language in LANGUAGE or, when that is unset or empty, in the locale name itself.
 */
#include "plat/MessageLocale.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace plat {

namespace {

bool Set(const char *value) {
  return value && *value;
}

// "ja", "ja_JP", "ja_JP.UTF-8", "ja@variant": the language part is "ja".
bool IsJapanese(std::string_view name) {
  // The third character is checked so that a longer code such as "jav" does not match.
  return name.substr(0, 2) == "ja" &&
         (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

bool IsUtf8Codeset(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = locale.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  // Case and hyphens are dropped: "ja_JP.UTF-8@x" gives "UTF-8", then "utf8".
  std::string folded;
  for (char c : codeset)
    if (c != '-') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return folded == "utf8";
}

} // namespace

bool JapaneseMessagesFor(const TMessageEnvironment &env) {
  const char *locale = Set(env.lcAll)        ? env.lcAll
                       : Set(env.lcMessages) ? env.lcMessages
                       : Set(env.lang)       ? env.lang
                                             : "C";
  const std::string_view name = locale;
  // "C.UTF-8" passes here, so LANGUAGE can still select Japanese under it.
  if (name == "C" || name == "POSIX" || !IsUtf8Codeset(name)) return false;
  if (Set(env.language)) {
    const std::string_view list = env.language;
    // Just the first entry counts: "en:ja" gives English.
    return IsJapanese(list.substr(0, list.find(':')));
  }
  return IsJapanese(name);
}

bool JapaneseMessages() {
  return JapaneseMessagesFor({std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                              std::getenv("LANG"), std::getenv("LANGUAGE")});
}

} // namespace plat
