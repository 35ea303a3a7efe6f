#include "docwin/MemoPage.h"

#include "conf/SettingsFiles.h"
#include "docwin/CoreServices.h"
#include "docwin/EditorLooks.h"
#include "editor/SonEdit.h"
#include "model/FileText.h"
#include "plat/FileIO.h"
#include "plat/qt/QtTimerOnce.h"
#include "ui/SonEditWidget.h"

#include <QVBoxLayout>

TMemoPage::TMemoPage(TCoreServices &core, QWidget *parent, std::unique_ptr<TDebounceTimer> timer)
    : QWidget(parent), FCore(core) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MemoEdit = new TSonEditWidget(this);
  MemoEdit->setObjectName("MemoEdit");
  layout->addWidget(MemoEdit);
  SetUpEditor();
  if (!timer) timer = std::make_unique<plat::QtTimerOnce>();
  FSaver = std::make_unique<TMemoSaver>(
      std::move(timer), [this] { return Text(); },
      [this](const std::string &text) { WriteFile(text); },
      [this](const std::string &reason) {
        RunTelling(FCore, [&] { FCore.Tell("メモを保存できませんでした\r\n" + reason); });
      });
  FTextChanged = MemoEdit->Edit().OnTextChanged.Add([this](ZIvoVodu &, const TTextEdit &) {
    if (!FSettingText) FSaver->Changed();
  });
}

TMemoPage::~TMemoPage() {
  FTextChanged.reset();
}

void TMemoPage::SetUpEditor() {
  ApplyEditorLook(MemoEdit->Edit(), MemoEditLook);
}

std::string TMemoPage::FilePath() const {
  return SettingsFilePath(FCore.SettingsDir(), MemoFile);
}

std::string TMemoPage::Text() const {
  return MemoEdit->Edit().GetText();
}

void TMemoPage::SetText(const std::string &text) {
  FSettingText = true;
  MemoEdit->Edit().SetText(text);
  FSettingText = false;
  FSaver->Discard();
}

void TMemoPage::LoadFromFile() {
  const std::string path = FilePath();
  std::string text;
  if (!plat::PathExists(path)) {
    SetText({});
    return;
  }
  if (!ZIvoVodu::ReadTextFile(path, text)) {
    FCore.Tell(CannotOpenText(path));
    return;
  }
  SetText(text);
}

void TMemoPage::Flush() {
  FSaver->Flush();
}

void TMemoPage::WriteFile(const std::string &text) {
  plat::WriteFileAtomically(FilePath(), text);
}
