// journal_tool: writes a recovery journal of a given size, as an instance
// killed after a long session leaves it, for bench/journalstart.sh.
//
//   journal_tool [--format 1|2] [--text-mb N] [--edits-mb M] FILE
//
// The journal starts with a name record and a whole text of N MB (default
// 1024) of short Japanese-like lines, then holds M MB (default 2048) of edits:
// a paste of 64 KB near the end of the text and its deletion, again and
// again, so that the text stays N MB. --format 1 writes the first format
// (one record for the whole text), 2 (default) the current one.
#include "model/RecoveryJournal.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char **argv) {
  int format = 2;
  std::size_t textMb = 1024, editsMb = 2048;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--format" && i + 1 < argc)
      format = std::atoi(argv[++i]);
    else if (a == "--text-mb" && i + 1 < argc)
      textMb = std::strtoul(argv[++i], nullptr, 10);
    else if (a == "--edits-mb" && i + 1 < argc)
      editsMb = std::strtoul(argv[++i], nullptr, 10);
    else
      file = a;
  }
  if (file.empty() || (format != 1 && format != 2)) {
    std::fprintf(stderr, "usage: journal_tool [--format 1|2] [--text-mb N] [--edits-mb M] FILE\n");
    return 2;
  }
  std::string text;
  text.reserve(textMb << 20);
  const std::string line = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\xcd abc 0123456789\r\n";
  while (text.size() + line.size() <= (textMb << 20))
    text += line;
  std::ofstream out(file, std::ios::binary);
  const journal::TRecords records(0x6a6f75726e616cull);
  const std::string info(std::string("\x01\x01", 2) + "/home/u/big.txt");
  if (format == 1) {
    out << journal::FirstMagic << journal::FirstFormatRecord('N', info)
        << journal::FirstFormatRecord('T', text);
  } else {
    out << records.Header() << records.Info({"/home/u/big.txt", 1, 1});
    out << records.TextStart(text.size());
    for (std::size_t at = 0; at < text.size(); at += journal::PieceBytes)
      out << records.TextPiece(at, std::string_view(text).substr(at, journal::PieceBytes));
  }
  const std::string paste(64u << 10, 'p');
  std::string offset(8, '\0');
  std::size_t written = 0;
  for (std::uint64_t n = 0; written < (editsMb << 20); ++n) {
    const std::uint64_t at = text.size() - (n % 1000) * 17;
    std::string edits;
    if (format == 1) {
      std::string insert(8, '\0'), erase(16, '\0');
      for (int b = 0; b < 8; ++b) {
        insert[b] = erase[b] = static_cast<char>(at >> (8 * b));
        erase[8 + b] = static_cast<char>(static_cast<std::uint64_t>(paste.size()) >> (8 * b));
      }
      edits =
          journal::FirstFormatRecord('I', insert + paste) + journal::FirstFormatRecord('D', erase);
    } else {
      edits = records.Insert(at, paste) + records.Delete(at, paste.size());
    }
    out << edits;
    written += edits.size();
  }
  return out ? 0 : 1;
}
