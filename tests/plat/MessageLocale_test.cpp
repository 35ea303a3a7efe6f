#include "plat/MessageLocale.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageLocale, JapaneseUnderAJapaneseUtf8LocaleOnly) {
  const struct {
    plat::TMessageEnvironment env;
    bool japanese;
  } cases[] = {
      {{nullptr, nullptr, "ja_JP.UTF-8", nullptr}, true},
      {{nullptr, nullptr, "ja_JP.utf8", nullptr}, true},
      {{nullptr, nullptr, "ja_JP.UTF-8@variant", nullptr}, true},
      {{nullptr, nullptr, "ja.UTF-8", nullptr}, true},
      // The terminal would not show UTF-8 text: EUC-JP and Shift-JIS
      // locales, and ja_JP without a codeset (EUC-JP in glibc), get English.
      {{nullptr, nullptr, "ja_JP.eucJP", nullptr}, false},
      {{nullptr, nullptr, "ja_JP.SJIS", nullptr}, false},
      {{nullptr, nullptr, "ja_JP", nullptr}, false},
      {{nullptr, nullptr, "en_US.UTF-8", nullptr}, false},
      {{nullptr, nullptr, "jam_JM.UTF-8", nullptr}, false},
      {{nullptr, nullptr, nullptr, nullptr}, false},
      {{nullptr, nullptr, "C.UTF-8", nullptr}, false},
      // LC_ALL over LC_MESSAGES over LANG; an empty one does not count.
      {{"C", nullptr, "ja_JP.UTF-8", nullptr}, false},
      {{"", "ja_JP.UTF-8", "en_US.UTF-8", nullptr}, true},
      {{nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", nullptr}, false},
      // LANGUAGE names the language first, but not under the C locale.
      {{nullptr, nullptr, "ja_JP.UTF-8", "en:ja"}, false},
      {{nullptr, nullptr, "en_US.UTF-8", "ja:en"}, true},
      {{nullptr, nullptr, "C", "ja"}, false},
      {{nullptr, nullptr, "ja_JP.UTF-8", ""}, true},
  };
  for (const auto &c : cases) {
    auto show = [](const char *v) { return v ? std::string("\"") + v + "\"" : std::string("-"); };
    EXPECT_EQ(plat::JapaneseMessagesFor(c.env), c.japanese)
        << show(c.env.lcAll) << ' ' << show(c.env.lcMessages) << ' ' << show(c.env.lang) << ' '
        << show(c.env.language);
  }
}

} // namespace
