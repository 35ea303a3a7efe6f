/*
 * Answers --help, -h and --version from fixed texts and leaves any other command line to the
 * caller. AnswerInfoOption returns an optional, so "nothing to answer" (no value) stays distinct
 * from exit status 0; a caller must test for presence, not for zero.
 */
#include "app/CommandLine.h"

const char TorvelHelpText[] =
    "usage: torvel [FILE...]\n"
    "       torvel --help | --version\n"
    "\n"
    "Torvel, a plain-text editor for Japanese text: Shift-JIS, EUC-JP and UTF-8\n"
    "files with CR LF, LF or CR line breaks.\n"
    "\n"
    "Opens each FILE in a window of its own (a FILE that does not exist yet is\n"
    "created when it is saved); without FILE an empty document. When Torvel is\n"
    "already running for this user, the files are handed to it and this launch\n"
    "ends at once.\n"
    "\n"
    "  -h, --help  print this help and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Settings, templates, enclosure pairs and the memo live in\n"
    "$XDG_CONFIG_HOME/KM271954-jp,Torvel/ (by default ~/.config/KM271954-jp,Torvel/).\n"
    "The text services are on the command line too: see torvel-text --help.\n";

const char TorvelHelpTextJa[] =
    "使い方: torvel [ファイル...]\n"
    "        torvel --help | --version\n"
    "\n"
    "Torvel は日本語テキストのためのテキストエディタです。Shift-JIS、EUC-JP、\n"
    "UTF-8 のファイルを、改行が CR LF、LF、CR のどれでも編集します。\n"
    "\n"
    "ファイルをそれぞれ自分のウインドウに開きます（まだないファイルは、保存した\n"
    "ときに作られます）。ファイルを指定しなければ、空の文書を開きます。この利用者\n"
    "の Torvel がすでに動いているときは、ファイルをそちらに渡して、すぐに終わり\n"
    "ます。\n"
    "\n"
    "  -h, --help  この説明を表示して終わります\n"
    "  --version   バージョンを表示して終わります\n"
    "\n"
    "設定、テンプレート、囲み挿入の組、メモ帳は $XDG_CONFIG_HOME/KM271954-jp,Torvel/\n"
    "（既定では ~/.config/KM271954-jp,Torvel/）にあります。\n"
    "テキスト処理はコマンドラインでも使えます：torvel-text --help をご覧ください。\n";

std::optional<int> AnswerInfoOption(const std::vector<std::string> &args, std::ostream &out,
                                    bool japanese) {
  if (args.empty()) return std::nullopt;
  // The first argument alone decides: "torvel a.txt --help" returns no value here, and --help then
  // counts as one more file name.
  const std::string &first = args.front();
  if (first == "--help" || first == "-h") {
    out << (japanese ? TorvelHelpTextJa : TorvelHelpText);
  } else if (first == "--version") {
    // The string literals join at compile time, so TORVEL_VERSION has to be a macro that expands
    // to a string literal.
    out << "torvel " TORVEL_VERSION "\n";
  } else {
    return std::nullopt;
  }
  // Buffered text may fail only when it is written out, on a full disk for example. Flushing
  // before the test lets such a failure turn the status into 1.
  out.flush();
  return out ? 0 : 1;
}
