// The commands of the menu "表示(&V)" that change or remove the settings:
// the settings dialog, Notepad mode, showing the settings file and
// uninstalling.
#pragma once

#include <string>

class TCoreServices;
class TMain;
struct TLeftoverRemoval;

inline constexpr char NotepadQuestionText[] =
    "現在の初期設定の一部を放棄してNotepadモードにしますか";
inline constexpr char UninstallQuestion1Text[] =
    "現在編集中の文書は全て保存されません\r\n今アンインストールしますか？";
inline constexpr char UninstallQuestion2Text[] =
    "設定・テンプレート等は削除され、\r\n再インストールしても復元できないようになります\r\n"
    "アップデートする場合は、アンインストールせずに 、\r\n"
    "解凍時にできたフォルダのみを削除して下さい\r\nアンインストールしますか？";
// Installed from the Debian package, the program is updated and removed as
// a package: the second question and the last report say so.
inline constexpr char UninstallQuestion2PackageText[] =
    "設定・テンプレート等は削除され、\r\n再インストールしても復元できないようになります\r\n"
    "アップデートする場合は、アンインストールせずに\r\nパッケージを更新して下さい\r\n"
    "プログラム本体は「sudo apt remove torvel」で削除できます\r\nアンインストールしますか？";
inline constexpr char UninstalledText[] =
    "ご使用ありがとうございました m(__)m\r\nアンインストールが完了しました";
inline constexpr char UninstalledPackageText[] =
    "ご使用ありがとうございました m(__)m\r\nアンインストールが完了しました\r\n"
    "プログラム本体は「sudo apt remove torvel」で削除して下さい";
// What an uninstall leaves in the program's state and cache folders, said
// when the process ends.
inline constexpr char UninstallLeftText[] =
    "次のフォルダには保存していない文書の控えなどが残っているため、削除しませんでした：";
inline constexpr char UninstallKeptText[] =
    "次のファイルはTorvelが作ったものではないため、設定フォルダと共に残しました：";

// Sets the settings-pending mark of every document window; each applies the
// settings when it next becomes active.
void MarkAllPending(TCoreServices &core);

void CmdSettingsDialog(TMain &main);
void CmdNotepadMode(TMain &main);
void CmdShowSettingsFile(TMain &main);
void CmdUninstall(TMain &main);

// What to say of the state and cache folders an uninstall could not remove
// once every window had gone (UninstallLeftText and the folders, or the
// reason of a failure); empty when all went.
std::string UninstallLeftoversText(const TLeftoverRemoval &removal);
