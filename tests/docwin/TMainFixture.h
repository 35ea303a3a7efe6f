// The document-window test fixture: a window of a fake core, with a
// scripted file dialog, in a private folder; and the texts the tests use.
#pragma once

#include "FakeCore.h"
#include "docwin/TMain.h"
#include "plat/FileIO.h"
#include "tests/support/DocumentTexts.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// A file dialog that hands out scripted choices and records what it was asked.
struct ScriptedDialog {
  std::vector<TFileDialogRequest> Requests;
  std::deque<TFileDialogResult> Results;
  TFileDialogFn Fn() {
    return [this](QWidget *, const TFileDialogRequest &req) {
      Requests.push_back(req);
      if (Results.empty()) return TFileDialogResult{{}, req.filterIndex};
      TFileDialogResult r = Results.front();
      Results.pop_front();
      return r;
    };
  }
};

class TMainTest : public ::testing::Test {
protected:
  void SetUp() override {
    Core.Settings.fdir = Dir.Path;
    Main = Core.NewWindow();
    Main->FileCommands().SetFileDialog(Dialog.Fn());
  }
  void TearDown() override { plat::SetWriteFaultForTesting({}); }

  void Type(const std::string &text) { Main->Edit().TypeText(text); }

  TempDir Dir;
  FakeCore Core;
  ScriptedDialog Dialog;
  TMain *Main = nullptr;
};

} // namespace
