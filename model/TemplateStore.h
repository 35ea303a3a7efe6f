// The template tree together with its file "part2": the reading and writing
// the core window does (ReadT, WriteT), and the guard that keeps a tree that
// was never read, or a file that could not be read, from being written over
// the user's templates unasked.
#pragma once

#include "conf/SettingsFileGuard.h"
#include "model/Templates.h"

#include <string>

class TemplateStore {
public:
  explicit TemplateStore(std::string settingsDir);

  TemplateTree Tree;

  struct Result {
    bool ok = true;
    std::string error; // for the user (UTF-8); empty when there is nothing new to tell
  };

  // Rebuilds the tree from the file, or builds the default tree when there
  // is no file. A file that cannot be read (or is not Shift-JIS text) leaves
  // the tree as it is and fails; its report comes with the first such read
  // only, until a good read. The file is then not written unless the user
  // agrees (see TSettingsFileGuard).
  Result ReadT();
  // Writes the whole tree to the file, atomically. Does nothing (and
  // succeeds) while the templates were never read; after a failed read,
  // only when the user agrees (`ask`). A failed write is reported; the tree
  // stays as it is.
  Result WriteT(const TSettingsAsk &ask = {});

  // The file has been read once in this run (or found missing).
  bool TemplatesLoaded() const { return FLoaded; }
  TSettingsFileGuard &FileGuard() { return FGuard; }
  const std::string &SettingsDir() const { return FDir; }

private:
  std::string FDir;
  TSettingsFileGuard FGuard;
  bool FLoaded = false;
};
