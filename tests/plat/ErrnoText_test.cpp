#include "plat/ErrnoText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// The errors a save meets most; each has a Japanese text with or without a
// Japanese locale.
const int kCommon[] = {ENOSPC,       EACCES, EROFS,   EDQUOT, EIO,    ENOENT, EEXIST,  EISDIR,
                       ENAMETOOLONG, EPERM,  ETXTBSY, EMFILE, ENFILE, EFBIG,  ENOTDIR, ELOOP};

bool HasNonAscii(const std::string &text) {
  for (unsigned char c : text)
    if (c >= 0x80) return true;
  return false;
}

TEST(ErrnoText, TheCommonErrorsOfASaveAreJapanese) {
  for (int err : kCommon) {
    const std::string text = plat::ErrnoText(err);
    EXPECT_TRUE(HasNonAscii(text)) << err << ": " << text;
    EXPECT_EQ(text.find(std::strerror(err)), std::string::npos) << text;
  }
  EXPECT_EQ(plat::ErrnoTableText(ENOSPC), "デバイスに空き領域がありません");
  EXPECT_EQ(plat::ErrnoTableText(EACCES), "許可がありません");
}

// Where glibc translates an error, the table words it the same: a machine
// with the Japanese locale and one without say the same thing.
TEST(ErrnoText, TheTableAgreesWithGlibcsJapaneseCatalogue) {
  if (plat::GlibcJapaneseText(ENOENT).empty())
    GTEST_SKIP() << "no Japanese locale installed (ja_JP.UTF-8)";
  for (int err = 1; err < 140; ++err) {
    const std::string table = plat::ErrnoTableText(err), glibc = plat::GlibcJapaneseText(err);
    if (table.empty() || glibc.empty()) continue;
    EXPECT_EQ(table, glibc) << err;
  }
  EXPECT_EQ(plat::ErrnoText(EHOSTDOWN), plat::GlibcJapaneseText(EHOSTDOWN));
}

TEST(ErrnoText, AnErrorNeitherKnowsKeepsTheSystemsTextAndItsNumber) {
  if (!plat::GlibcJapaneseText(ENOENT).empty()) GTEST_SKIP() << "glibc translates every error here";
  EXPECT_EQ(plat::ErrnoText(EHOSTDOWN), std::string(std::strerror(EHOSTDOWN)) + "（エラー番号 " +
                                            std::to_string(EHOSTDOWN) + "）");
}

} // namespace
