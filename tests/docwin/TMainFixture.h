// The document-window test fixture: a window of a fake core, with a
// scripted file dialog, in a private folder; and the texts the tests use.
#pragma once

#include "FakeCore.h"
#include "docwin/TMain.h"
#include "plat/FileIO.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// 日本語 in Shift-JIS and EUC-JP.
const std::string SjisJp = "\x93\xFA\x96\x7B\x8C\xEA";
const std::string EucJp = "\xC6\xFC\xCB\xDC\xB8\xEC";
// Valid as both: half-width katakana in Shift-JIS, two kanji in EUC-JP.
const std::string Ambiguous = "\xB1\xB2\xB3\xB4";
const std::string AmbiguousAsEuc = "\x89\x51\x8A\x53";
// Bytes that are no text: shown as they are.
const std::string Binary = std::string("ab\x01\x02\xFF", 5) + "\r\n";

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
    Main->SetFileDialog(Dialog.Fn());
  }
  void TearDown() override { plat::SetWriteFaultForTesting({}); }

  void Type(const std::string &text) { Main->Edit().TypeText(text); }

  TempDir Dir;
  FakeCore Core;
  ScriptedDialog Dialog;
  TMain *Main = nullptr;
};

} // namespace
