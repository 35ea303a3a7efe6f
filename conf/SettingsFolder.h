// The settings folder of the user: where it lies and its creation on the
// first start, with the start-up questions about it.
#pragma once

#include <functional>
#include <string>
#include <vector>

inline constexpr char AppDataErrorText[] = "Torvel起動エラー：\r\nAPPDATAパスの取得に失敗";
inline constexpr char InstallQuestionText[] =
    "Torvelを起動するにはインストールが必要です\r\nインストールは簡単に取り消せます\r\n"
    "インストールしますか？";
inline constexpr char NotInstalledText[] =
    "Torvel起動エラー：\r\nインストールされていないと起動できません";
inline constexpr char InstallingSuffix[] = "にインストールします";
inline constexpr char InstalledText[] = "インストールに成功しました";
inline constexpr char InstallFailedText[] = "インストールに失敗しました";

// The settings folder inside the per-user application data folder (the
// user's config folder, plat::UserFolder), with a trailing "/".
std::string SettingsDirIn(const std::string &appDataDir);

struct TStartQuestions {
  std::function<int(const std::string &text, const std::vector<std::string> &choices,
                    int defaultIndex)>
      Ask;
  std::function<void(const std::string &text)> Tell;
};

// Makes sure the settings folder exists: asks once whether to create it and
// creates it (with any missing parent folders, mode 0700). Returns false when
// the program cannot start; the user has then been told why.
bool EnsureSettingsDir(const std::string &settingsDir, const TStartQuestions &questions);
