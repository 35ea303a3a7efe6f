/*
 * Moves the template tree between memory and its file, passing each outcome to one shared guard.
 * What ReadT reports to it and whether FLoaded is set decide if WriteT goes on.
 */
#include "model/TemplateStore.h"

#include "conf/SettingsFiles.h"
#include "conf/TemplateFile.h"

TemplateStore::TemplateStore(std::string settingsDir)
    : FDir(std::move(settingsDir)), FGuard(SettingsFilePath(FDir, TemplateFile)) {}

TemplateStore::Result TemplateStore::ReadT() {
  const TSettingsRead read = ReadSettingsFile(FGuard.Path());
  const bool news = FGuard.Loaded(read);
  if (read.kind == TSettingsRead::Failed)
    return {false, news ? FGuard.FailureText(read) : std::string()};
  // A failed read has returned above, leaving Tree and FLoaded untouched.
  Tree.Assign(read.kind == TSettingsRead::Read ? ParseTemplateText(read.bytes)
                                               : DefaultTemplateTree());
  FLoaded = true;
  return {};
}

TemplateStore::Result TemplateStore::WriteT(const TSettingsAsk &ask) {
  // A tree never read from the file is not the user's templates.
  if (!FLoaded && !FGuard.Held()) return {};
  // Read afresh, so that the guard judges the file as it is now, not as ReadT found it.
  FGuard.Checked(ReadSettingsFile(FGuard.Path()));
  const TSettingsFileGuard::TPermit permit = FGuard.BeforeWrite(ask);
  if (!permit.write) return {permit.error.empty(), permit.error};
  std::string error = WriteTemplateFileTo(permit.path, Tree.ToForest(), FGuard.Path());
  if (!error.empty()) return {false, error};
  return {};
}
