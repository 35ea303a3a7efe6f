// An editor engine's text read from and written to a file the way the row
// store reads and writes files (line breaks made CR LF on reading, the rows'
// bytes as they are on writing), for tests and benchmarks that need a file
// behind an engine. The program itself opens and saves documents through
// model/DocLoad and model/DocSaveStream.
#pragma once

#include "editor/SonEdit.h"
#include "editor/Sonstrings.h"

#include <string>

// Replaces the engine's text by the file's, as SetText does; false, and the
// text as it was, when the file cannot be read.
inline bool LoadEngineFromFile(ZIvoVodu &ed, const std::string &fileName) {
  std::string text;
  try {
    text = TSonStrings::ReadFileText(fileName);
  } catch (...) {
    return false;
  }
  ed.SetTextGiven(std::move(text));
  return true;
}

// Writes the engine's rows to the file; false when it cannot be written.
inline bool SaveEngineToFile(const ZIvoVodu &ed, const std::string &fileName) {
  try {
    ed.Lines().SaveToFile(fileName);
    return true;
  } catch (...) {
    return false;
  }
}
