// A file's bytes opened as the document window opens a file: the loader's
// steps (TDocLoad) over a file in memory.
#pragma once

#include "model/DocLoad.h"
#include "plat/MemoryFile.h"

#include <string_view>

struct TOpenedBytes {
  TLoadedText Loaded;
  int RCode = 0;
  int LineEnd = 0;
};

inline TOpenedBytes OpenBytes(std::string_view bytes, const TCodeSettings &s, const TAskFn &ask,
                              const TTellFn &tell, int currentRCode = rciCrLf) {
  plat::MemoryFile file;
  file.Assign(bytes);
  TLoadProgress progress;
  TDocLoad load(file.Path());
  load.Read(progress);
  load.Decide(s, currentRCode, ask, tell);
  load.Convert(progress);
  return {std::move(load.Loaded()), load.RCode(), load.LineEnd()};
}
