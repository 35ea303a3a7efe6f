// The template tree together with its file "part2": the reading and writing
// the core window does (ReadT, WriteT) and the state that keeps a tree that
// was never read, or a file that could not be read, from being written over
// the user's templates.
#pragma once

#include "model/Templates.h"

#include <string>

class TemplateStore {
public:
  explicit TemplateStore(std::string settingsDir) : FDir(std::move(settingsDir)) {}

  TemplateTree Tree;

  struct Result {
    bool ok = true;
    std::string error; // for the user (UTF-8) when !ok
  };

  // Rebuilds the tree from the file, or builds the default tree when there
  // is no file. A file that cannot be read (or is not Shift-JIS text) leaves
  // the tree as it is and is reported; until the caller says the user has
  // seen the report (ReadFailureSeen) nothing is written, and a tree never
  // read from a file is not written at all. A later successful read clears
  // that state.
  Result ReadT();
  // Writes the whole tree to the file, atomically. Does nothing (and
  // succeeds) while the templates were never read or a failed read has not
  // been seen. A failed write is reported; the tree stays as it is.
  Result WriteT();

  // The file has been read once in this run (or found missing).
  bool TemplatesLoaded() const { return FLoaded; }
  // A failed read whose report the user has not seen yet.
  bool ReadFailurePending() const { return FFailurePending; }
  void ReadFailureSeen() { FFailurePending = false; }
  bool WritesAllowed() const { return FLoaded && !FFailurePending; }

  const std::string &SettingsDir() const { return FDir; }

private:
  std::string FDir;
  bool FLoaded = false;
  bool FFailurePending = false;
};
