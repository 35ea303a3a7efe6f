/*
 * Moves the template tree between memory and its file: ReadT replaces the tree only after a good
 * read, and WriteT first asks the flags ReadT sets.
 */
#include "model/TemplateStore.h"

#include "conf/TemplateFile.h"

TemplateStore::Result TemplateStore::ReadT() {
  TemplateFileResult file = ReadTemplateFile(FDir);
  if (file.kind == TemplateFileResult::Failed) {
    FFailurePending = true;
    return {false, file.error};
  }
  Tree.Assign(file.tree);
  FLoaded = true;
  FFailurePending = false;
  return {};
}

TemplateStore::Result TemplateStore::WriteT() {
  if (!WritesAllowed()) return {};
  std::string error = WriteTemplateFile(FDir, Tree.ToForest());
  if (!error.empty()) return {false, error};
  return {};
}
