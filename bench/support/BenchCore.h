// The core services a document window needs in a benchmark: every question
// is answered with its preselected choice (or with Answer, when set), reports
// go to standard error, and nothing is written to the settings folder.
#pragma once

#include "conf/TvlCnf.h"
#include "docwin/CoreServices.h"
#include "ui/SonEditWidget.h"

#include <QDialog>

#include <cstdio>
#include <string>
#include <vector>

// The core services a window needs while it loads; every question is
// answered with its preselected choice.
class BenchCore : public TCoreServices {
public:
  BenchCore() { Hidden.Edit().SetWordWrap(false); }
  TTvlCnf &Cnf() override { return Settings; }
  void SaveSettings() override {}
  int Ask(const std::string &, const std::vector<std::string> &, int def) override {
    return Answer > 0 ? Answer : def;
  }
  void Tell(const std::string &text) override {
    Told.push_back(text);
    if (Quiet) return;
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  TMain *CreateTMain(const std::string &) override { return nullptr; }
  int ShowModalFor(QDialog *, TMain *) override { return QDialog::Rejected; }
  const std::vector<TMain *> &MainList() const override { return Mains; }
  TMain *ActiveMain() const override { return nullptr; }
  TMain *ModalOwner() const override { return nullptr; }
  ZIvoVodu &FileEditor() override { return Hidden.Edit(); }
  std::string SettingsDir() const override { return "/nonexistent/"; }
  std::string DesktopDir() const override { return ""; }
  void MainActivated(TMain *) override {}
  void MainClosed(TMain *) override {}
  void MainDestroyed(TMain *) override {}
  bool Uninstalling() const override { return true; }

  int Answer = 0;     // every question's answer; 0: its preselected choice
  bool Quiet = false; // reports are kept in Told only
  std::vector<std::string> Told;
  TTvlCnf Settings = DefaultTvlCnf("");
  std::vector<TMain *> Mains;
  TSonEditWidget Hidden;
};
