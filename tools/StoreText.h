// The text the line store's rows give back for a file (TSonStrings::
// LoadFromFile, then GetText), made piece by piece from the file's bytes, so
// that `torvel-text detect` judges the text the editor judges without
// holding the file or any line of it whole.
//
// The store reads a file by its first line break: CR LF files as they are,
// but for the end (a run of CR and NUL bytes there pairs up from its start,
// and an odd one out takes the NUL the store appends: a final NUL is dropped,
// a final CR keeps that NUL); LF and CR files (and files without a line
// break, read as CR files) lose their NUL bytes and get CR LF for each line
// break.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TStoreTextStream {
public:
  // firstBreak: DetectLineEnd of the file's bytes (leNone ... leLf).
  explicit TStoreTextStream(int firstBreak) : FBreak(firstBreak) {}

  // Appends the store's text of the start of `bytes` that it can tell (all
  // of them when `last`: the file ends there) to `out`; returns how many
  // bytes it used. The caller gives the rest again, with the next bytes.
  std::size_t Put(std::string_view bytes, bool last, std::string &out);

private:
  std::size_t PutCrLf(std::string_view bytes, bool last, std::string &out);
  int FBreak;
  std::size_t FRun = 0; // the CR and NUL bytes that end what was put so far
};
