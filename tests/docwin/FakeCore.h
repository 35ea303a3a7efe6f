// A core window for document-window tests: the settings record, scripted
// answers to Ask, a record of every Tell, document windows made and tracked
// the way the real core does it, and a hidden editor for file reading and
// writing. No dialog is ever shown.
#pragma once

#include "conf/TvlCnf.h"
#include "docwin/CoreServices.h"
#include "docwin/FileCommands.h"
#include "docwin/MainMenus.h"
#include "docwin/SideBar.h"
#include "docwin/StatusPanels.h"
#include "docwin/TMain.h"
#include "docwin/TMainLoad.h"
#include "editor/SonEdit.h"
#include "ui/SonEditWidget.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class FakeCore : public TCoreServices {
public:
  struct Question {
    std::string text;
    std::vector<std::string> choices;
    int defaultIndex = 0;
    QWidget *over = nullptr; // the asking window named then
  };

  explicit FakeCore(std::string desktop = "/nonexistent-desktop/")
      : Settings(DefaultTvlCnf(desktop)), Desktop(std::move(desktop)) {}

  ~FakeCore() override {
    // Windows left open by a test: destroyed here, each removing itself.
    while (!Mains.empty())
      delete Mains.back();
  }

  // Makes a window as the core does, without showing it.
  TMain *NewWindow(const std::string &fileName = "") {
    auto *main = new TMain(*this);
    Mains.push_back(main);
    main->Document().Empty();
    if (!fileName.empty() && fileName != "#") main->EditLoad(fileName);
    return main;
  }

  // ---- TCoreServices
  TTvlCnf &Cnf() override { return Settings; }
  void SaveSettings() override { ++SettingsSaved; }
  int Ask(const std::string &text, const std::vector<std::string> &choices,
          int defaultIndex) override {
    Questions.push_back({text, choices, defaultIndex, Asking});
    if (Answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << text;
      return defaultIndex;
    }
    int answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  void Tell(const std::string &text) override { Told.push_back(text); }
  QWidget *SetAskingWindow(QWidget *window) override { return std::exchange(Asking, window); }
  TMain *CreateTMain(const std::string &fileName) override {
    Created.push_back(fileName);
    if (!CreateError.empty()) throw std::runtime_error(CreateError);
    if (RefuseWindows) return nullptr;
    return NewWindow(fileName);
  }
  int ShowModalFor(QDialog *form, TMain *owner) override {
    if (OnModal) return OnModal(form, owner);
    ADD_FAILURE() << "a dialog would have been shown";
    return QDialog::Rejected;
  }
  const std::vector<TMain *> &MainList() const override { return Mains; }
  TMain *ActiveMain() const override { return Active; }
  TMain *ModalOwner() const override { return nullptr; }
  ZIvoVodu &FileEditor() override { return Hidden.Edit(); }
  std::string SettingsDir() const override { return SettingsFolder; }
  std::string DesktopDir() const override { return Desktop; }
  std::string RecoveryDir() const override { return Recovery; }
  std::string SubstituteHint(const std::string &hint) override {
    Hints.push_back(hint);
    return hint;
  }
  void MainActivated(TMain *main) override {
    Log.push_back("ActiveMain");
    Active = main;
  }
  void CloseTagList() override { Log.push_back("CloseTagList"); }
  void GiveSearchText(TMain *) override { Log.push_back("GiveSearchText"); }
  void ReadT() override { Log.push_back("ReadT"); }
  void SetCurrentForm(QWidget *form) override {
    Log.push_back("CurrentForm");
    Current = form;
  }
  void MainClosed(TMain *main) override {
    Closed.push_back(main);
    Active = nullptr;
  }
  void MainDestroyed(TMain *main) override {
    Mains.erase(std::remove(Mains.begin(), Mains.end(), main), Mains.end());
  }
  bool Uninstalling() const override { return IsUninstalling; }
  QMenu *EditMenu() const override { return SharedEditMenu; }
  bool InstalledFromPackage() const override { return FromPackage; }
  void EndUninstalled() override {
    IsUninstalling = true;
    ++UninstallEnds;
  }

  TTvlCnf Settings;
  std::string Desktop;
  std::deque<int> Answers;
  std::vector<Question> Questions;
  std::vector<std::string> Told;
  std::vector<std::string> Created;
  std::vector<TMain *> Mains;
  std::vector<TMain *> Closed;
  std::vector<std::string> Hints; // every hint passed to SubstituteHint, in order
  TMain *Active = nullptr;
  QWidget *Current = nullptr;
  QWidget *Asking = nullptr; // the window SetAskingWindow names
  // The hooks of the core that a window called, in order.
  std::vector<std::string> Log;
  bool RefuseWindows = false;
  std::string CreateError; // CreateTMain throws it when set
  // Stands in for the modal run of a dialog: inspects and answers it.
  std::function<int(QDialog *, TMain *)> OnModal;
  bool IsUninstalling = false;
  bool FromPackage = false;
  QMenu *SharedEditMenu = nullptr; // the core's edit menu of text fields: none by default
  int UninstallEnds = 0;
  std::string SettingsFolder = "/nonexistent-settings/";
  std::string Recovery; // the journals' folder: none by default
  int SettingsSaved = 0;
  TSonEditWidget Hidden;
};
