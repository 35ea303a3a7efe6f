/*
 * Connects the memo editor to its file. An edit reaches FSaver through the text-changed listener;
 * the saver is given Text() to fetch the memo and WriteFile to store it. Loading runs the other
 * way, through SetText, which keeps the listener quiet. Both directions consult the guard held by
 * the core.
 */
#include "docwin/MemoPage.h"

#include "conf/SettingsFiles.h"
#include "docwin/CoreServices.h"
#include "docwin/EditorLooks.h"
#include "editor/SonEdit.h"
#include "editor/Sonstrings.h"
#include "model/FileText.h"
#include "plat/FileIO.h"
#include "plat/qt/QtTimerOnce.h"
#include "ui/SonEditWidget.h"

#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The memo's text as the row store reads a file (line breaks made CR LF);
// false when it cannot be read.
bool ReadMemoText(const std::string &path, std::string &text) {
  try {
    text = TSonStrings::ReadFileText(path);
    return true;
  } catch (...) {
    text.clear();
    return false;
  }
}

} // namespace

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
  // Subscribed after FSaver is made, because the listener uses it.
  FTextChanged = MemoEdit->Edit().OnTextChanged.Add([this](ZIvoVodu &, const TTextEdit &) {
    if (!FSettingText) FSaver->Changed();
  });
}

TMemoPage::~TMemoPage() {
  // MemoEdit, a child widget, outlives the members, so the listener goes before the saver it
  // calls.
  FTextChanged.reset();
}

void TMemoPage::SetUpEditor() {
  ApplyEditorLook(MemoEdit->Edit(), MemoEditLook);
}

std::string TMemoPage::Text() const {
  return MemoEdit->Edit().GetText();
}

void TMemoPage::SetText(const std::string &text) {
  FSettingText = true;
  MemoEdit->Edit().SetText(text);
  FSettingText = false;
  // A change pending from before is dropped too: the new text counts as saved.
  FSaver->Discard();
}

void TMemoPage::LoadFromFile() {
  TSettingsFileGuard &guard = FCore.MemoGuard();
  TSettingsRead read = ReadSettingsFile(guard.Path());
  std::string text;
  if (read.kind == TSettingsRead::Read && !ReadMemoText(guard.Path(), text)) {
    read.kind = TSettingsRead::Failed; // gone or changed since the look just now
    read.reason = CannotOpenText(guard.Path());
  }
  if (guard.Loaded(read)) FCore.Tell(guard.FailureText(read));
  // A failed read keeps the editor's text; any other kind but Read arrives with `text` empty and
  // clears the memo.
  if (read.kind != TSettingsRead::Failed) SetText(text);
}

void TMemoPage::Flush() {
  FSaver->Flush();
}

void TMemoPage::WriteFile(const std::string &text) {
  TSettingsFileGuard &guard = FCore.MemoGuard();
  // Looks at the file again, so the guard decides on its present state.
  guard.Checked(ReadSettingsFile(guard.Path()));
  const TSettingsFileGuard::TPermit permit =
      guard.BeforeWrite([this](const std::string &q, const std::vector<std::string> &c, int d) {
        return FCore.Ask(q, c, d);
      });
  if (!permit.error.empty()) throw std::runtime_error(permit.error);
  // Without permission the file stays untouched and no error is raised.
  if (permit.write) plat::WriteFileAtomically(permit.path, text);
}
