#include "plat/ErrnoText.h"

#include <cerrno>
#include <cstring>
#include <locale.h>

namespace plat {
namespace {

// Both made once and kept for the life of the process: strerror_l needs a
// locale object, and making one reads the locale's files.
struct TMessageLocales {
  locale_t japanese = static_cast<locale_t>(0);
  locale_t c = static_cast<locale_t>(0);
};

const TMessageLocales &MessageLocales() {
  static const TMessageLocales locales = [] {
    TMessageLocales made;
    for (const char *name : {"ja_JP.UTF-8", "ja_JP.utf8"})
      if ((made.japanese = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0)))) break;
    made.c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return made;
  }();
  return locales;
}

struct TErrnoEntry {
  int err;
  const char *text;
};

// The errors a file's opening, writing, syncing and renaming meet, in
// glibc's Japanese wording where it has one, so that a machine without the
// Japanese locale says the same. EPIPE and ESTALE glibc leaves in English.
constexpr TErrnoEntry kTable[] = {
    {EPERM, "許可されていない操作です"},
    {ENOENT, "そのようなファイルやディレクトリはありません"},
    {EIO, "入力/出力エラーです"},
    {ENXIO, "そのようなデバイスやアドレスはありません"},
    {EBADF, "不正なファイル記述子です"},
    {EAGAIN, "リソースが一時的に利用できません"},
    {ENOMEM, "メモリを確保できません"},
    {EACCES, "許可がありません"},
    {EBUSY, "デバイスもしくはリソースがビジー状態です"},
    {EEXIST, "ファイルが存在します"},
    {EXDEV, "無効なクロスデバイスリンクです"},
    {ENODEV, "そのようなデバイスはありません"},
    {ENOTDIR, "ディレクトリではありません"},
    {EISDIR, "ディレクトリです"},
    {EINVAL, "無効な引数です"},
    {ENFILE, "システム中のファイルを開きすぎです"},
    {EMFILE, "ファイルを開きすぎです"},
    {ETXTBSY, "テキストファイルがビジー状態です"},
    {EFBIG, "ファイルが大きすぎます"},
    {ENOSPC, "デバイスに空き領域がありません"},
    {EROFS, "読み込み専用ファイルシステムです"},
    {EMLINK, "リンクが多すぎます"},
    {EPIPE, "パイプが切断されました"},
    {ENAMETOOLONG, "ファイル名が長すぎます"},
    {ENOLCK, "ロックが利用できません"},
    {ENOTEMPTY, "ディレクトリは空ではありません"},
    {ELOOP, "シンボリックリンクの階層が多すぎます"},
    {EOVERFLOW, "定義されたデータ型に対して値が大きすぎます"},
    {EOPNOTSUPP, "サポートされていない操作です"},
    {ETIMEDOUT, "接続がタイムアウトしました"},
    {ESTALE, "ファイルハンドルが無効になりました"},
    {EDQUOT, "ディスク使用量制限を超過しました"},
};

std::string CText(int err) {
  const TMessageLocales &locales = MessageLocales();
  if (locales.c) return strerror_l(err, locales.c);
  return "error";
}

} // namespace

std::string ErrnoTableText(int err) {
  for (const TErrnoEntry &entry : kTable)
    if (entry.err == err) return entry.text;
  return {};
}

std::string GlibcJapaneseText(int err) {
  const TMessageLocales &locales = MessageLocales();
  if (!locales.japanese || !locales.c) return {};
  std::string japanese = strerror_l(err, locales.japanese);
  // Untranslated (glibc lacks the text, or LANGUAGE asks for another
  // language): the English text came back.
  if (japanese == strerror_l(err, locales.c)) return {};
  return japanese;
}

std::string ErrnoText(int err) {
  if (std::string text = GlibcJapaneseText(err); !text.empty()) return text;
  if (std::string text = ErrnoTableText(err); !text.empty()) return text;
  return CText(err) + "（エラー番号 " + std::to_string(err) + "）";
}

} // namespace plat
