/*
 * Answers the launches that need no editor: a first argument of --help, -h or --version is printed
 * to the given stream, while any other command line yields nothing, so that TorvelMain goes on to
 * start or hand over.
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

std::optional<int> AnswerInfoOption(const std::vector<std::string> &args, std::ostream &out) {
  if (args.empty()) return std::nullopt;
  const std::string &first = args.front();
  if (first == "--help" || first == "-h") {
    out << TorvelHelpText;
  } else if (first == "--version") {
    out << "torvel " TORVEL_VERSION "\n";
  } else {
    return std::nullopt;
  }
  // Flushed before the stream is tested, so that a write that fails only when the buffer goes out
  // still turns the exit status into 1.
  out.flush();
  return out ? 0 : 1;
}
