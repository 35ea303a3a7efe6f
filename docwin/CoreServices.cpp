/*
 * Loads and saves the list of recently opened files and passes failures on to the user.
 */
#include "docwin/CoreServices.h"

void TCoreServices::LoadRecentFiles() {
  FRecent.emplace();
  const std::string told = FRecent->Load(SettingsDir());
  if (!told.empty()) Tell(told);
}

void TCoreServices::SaveRecentFiles() {
  if (!FRecent || Uninstalling()) return;
  const std::string error = FRecent->Save(
      SettingsDir(), [this](const std::string &text, const std::vector<std::string> &choices,
                            int def) { return Ask(text, choices, def); });
  if (error == FRecentError) return;
  // A success stores an empty text, so the same failure is told anew afterwards.
  FRecentError = error;
  if (!error.empty()) Tell(error);
}
