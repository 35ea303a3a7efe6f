// The side bar's memo: the editor MemoEdit on the page "メモ帳", one text
// shared by every document window and kept in "part4" of the settings
// folder. Changes are written a second after the typing pauses (TMemoSaver),
// atomically, and at once when the window switches, closes or the program
// ends.
#pragma once

#include "model/MemoSaver.h"
#include "plat/Listeners.h"

#include <QWidget>

#include <memory>
#include <string>

class TCoreServices;
class TSonEditWidget;

class TMemoPage : public QWidget {
  Q_OBJECT
public:
  // `timer`: the debounce timer (a QTimer when none is given).
  TMemoPage(TCoreServices &core, QWidget *parent = nullptr,
            std::unique_ptr<TDebounceTimer> timer = nullptr);
  ~TMemoPage() override;

  TSonEditWidget *MemoEdit = nullptr;

  // The memo's text (Shift-JIS, CR LF); setting it marks nothing pending.
  std::string Text() const;
  void SetText(const std::string &text);
  // Reads "part4"; a missing file is an empty memo. One that cannot be read
  // (or is not Shift-JIS text) is reported, once until it reads well again,
  // and leaves the text as it is; it is not written over unless the user
  // agrees (see TSettingsFileGuard).
  void LoadFromFile();
  // Writes a pending change now.
  void Flush();
  bool Pending() const { return FSaver->Pending(); }

private:
  void SetUpEditor();
  void WriteFile(const std::string &text);

  TCoreServices &FCore;
  std::unique_ptr<TMemoSaver> FSaver;
  bool FSettingText = false;
  plat::TSubscription FTextChanged;
};
