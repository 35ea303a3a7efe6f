// The language of the messages printed on a terminal (--help): Japanese
// under a Japanese locale whose character set is UTF-8 (the texts are
// UTF-8), English otherwise. Decided from the environment as the C library
// picks the locale of messages: LC_ALL, else LC_MESSAGES, else LANG (the
// first set and not empty); under a locale other than C, LANGUAGE (a list
// "ja:en") names the language first. An installed locale is not needed.
#pragma once

namespace plat {

struct TMessageEnvironment {
  const char *lcAll = nullptr;
  const char *lcMessages = nullptr;
  const char *lang = nullptr;
  const char *language = nullptr;
};

bool JapaneseMessagesFor(const TMessageEnvironment &env);
// The same for this process's environment.
bool JapaneseMessages();

} // namespace plat
