// The document test fixture: a document on an engine without a window, in a
// private folder, whose seam answers from a script and records what it was
// asked and told; and the texts the tests use.
#pragma once

#include "conf/TvlCnf.h"
#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"
#include "model/Document.h"
#include "plat/FileIO.h"
#include "tests/support/DocumentTexts.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Question {
  std::string text;
  std::vector<std::string> choices;
  int defaultIndex = 0;
};

// A document on an engine without a window; its seam answers from a script
// and records what it was asked and told.
class DocumentTest : public ::testing::Test {
protected:
  void SetUp() override {
    Settings.fdir = Dir.Path;
    Host.HasFocus = true;
    Ed.SetClientSize(800, 600);
    Ed.ApplySettings();
    Remake();
  }
  void TearDown() override { plat::SetWriteFaultForTesting({}); }

  // A document of its own on the engine; the one before goes first, so that
  // one document at a time follows the engine.
  void Remake(const std::string &recovery = {}) {
    Doc.reset();
    Doc = Make(recovery);
  }
  std::unique_ptr<TDocument> Make(const std::string &recovery) {
    TDocumentSeam seam;
    seam.Ask = [this](const std::string &text, const std::vector<std::string> &choices, int def) {
      Questions.push_back({text, choices, def});
      if (Answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text;
        return def;
      }
      const int answer = Answers.front();
      Answers.pop_front();
      return answer;
    };
    seam.Tell = [this](const std::string &text) { Told.push_back(text); };
    seam.ChooseSaveFile = [this](const TSaveAsRequest &request) {
      Requests.push_back(request);
      if (Choices.empty()) return TSaveAsChoice{{}, request.filterIndex};
      TSaveAsChoice choice = Choices.front();
      Choices.pop_front();
      return choice;
    };
    seam.DesktopDir = [this] { return Desktop; };
    seam.Notice = [this](const std::string &text) { Notices.push_back(text); };
    return std::make_unique<TDocument>(Ed, Settings, std::move(seam), recovery);
  }

  void Type(const std::string &text) { Ed.TypeText(text); }
  std::string Loaded(const std::string &name, const std::string &bytes) {
    const std::string file = Dir.File(name);
    WriteBytes(file, bytes);
    Doc->EditLoad(file);
    return file;
  }

  TempDir Dir;
  std::string Desktop = "/nonexistent-desktop/";
  TTvlCnf Settings = DefaultTvlCnf(Desktop);
  TNullEditHost Host;
  ZIvoVodu Ed{Host};
  std::deque<int> Answers;
  std::vector<Question> Questions;
  std::vector<std::string> Told;
  std::vector<std::string> Notices; // for the message strip
  std::deque<TSaveAsChoice> Choices;
  std::vector<TSaveAsRequest> Requests;
  std::unique_ptr<TDocument> Doc;
};

} // namespace
