// The recovery journal of one document: fed from the editor's report of
// every text change, alive while the document has unsaved changes. The first
// change after a save starts it with the whole text as it was; each change
// then adds a small record. Saving, or undoing back to the saved text, ends
// it (the modified flag goes off), and so does closing the document.
//
// The whole text is never copied on the window's thread: a snapshot of the
// rows (the loaded text they are slices of, which never changes, and a copy
// of the rows edited since) goes to the journal's writer, which makes the
// records from it. A journal grown past twice its text starts afresh in a
// new file, and the old one goes once the new one holds the text.
#pragma once

#include "editor/SonEdit.h"
#include "model/RecoveryJournal.h"
#include "model/RecoveryStore.h"

#include <functional>
#include <memory>
#include <string>

class TDocJournal {
public:
  using InfoSource = std::function<TRecoveryInfo()>;
  // The document's codes of characters beyond Shift-JIS, as a record of
  // `records` ('C'); empty when it has none to keep.
  using CodesSource = std::function<std::string(const journal::TRecords &records)>;

  // `folder` is the recovery folder (made when the first journal is);
  // empty switches journaling off.
  TDocJournal(const ZIvoVodu &edit, std::string folder, InfoSource info, CodesSource codes = {});
  // The document is closed: its journal goes.
  ~TDocJournal();
  TDocJournal(const TDocJournal &) = delete;
  TDocJournal &operator=(const TDocJournal &) = delete;

  void TextChanged(const TTextEdit &edit);
  void ModifiedChanged(bool modified);
  // The file name or the save settings changed.
  void InfoChanged();
  // The codes of characters beyond Shift-JIS changed (a character was given one).
  void CodesChanged();
  // Journals the document as it stands now (a recovered document, which is
  // modified from the start). `removeOld` (may be empty) removes the journal
  // it was recovered from: it runs once the new journal holds the text, or
  // when the journal ends (saved, closed) should none be kept.
  void Start(std::function<void()> removeOld = {});

  bool Active() const { return FFile != nullptr; }
  std::string Path() const { return FFile ? FFile->Path() : std::string(); }
  // Waits until the journal is on the disk.
  void Flush();
  // A failure to report (once): the folder or a journal could not be made,
  // or writing failed. Empty when there is nothing new to say.
  std::string TakeError();

private:
  bool Open();
  void Compact();
  void AppendText();
  void Close();
  void Append(std::string record);

  const ZIvoVodu &FEdit;
  std::string FFolder;
  InfoSource FInfo;
  CodesSource FCodes;
  std::unique_ptr<TJournalFile> FFile;
  journal::TRecords FRecords{0};
  std::uint64_t FWritten = 0;       // bytes in the journal
  std::uint64_t FTextBytes = 0;     // length of the text the journal gives
  std::function<void()> FRemoveOld; // kept while no journal could take it
  std::string FError;
  bool FErrorSaid = false;
};
