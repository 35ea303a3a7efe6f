// TDocument: the document a window edits, on the editor engine it is given.
// It owns the file's name and folder, the file as it was on the disk when it
// was loaded and when it was last saved (TDiskFile: its name and identity),
// the character code and line break it is saved with (JCode, RCode), what it
// came from (a text shown unconverted, the UTF-8 file and the characters it
// held that Shift-JIS cannot), its recovery journal, and the steps that load,
// save, save under a new name, revert, close and empty it.
//
// It knows no window: its questions and reports, the choice of a file to
// save as, and the way a file is opened into it (the window may load on a
// thread) go out through its seam (TDocumentSeam). The views that show its
// state (the side bar's save page, the status bar) listen to its changes
// (Listen) and hold none of it.
#pragma once

#include "model/DiskCheck.h"
#include "model/DocCodec.h"
#include "model/DocOpening.h"
#include "model/Utf8Document.h"
#include "plat/FileIdentity.h"
#include "plat/Listeners.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TDocCodes;
class TDocJournal;
class ZIvoVodu;
struct TRecovered;
struct TTextEdit;
struct TTvlCnf;

// What the save dialog is to offer, and what was chosen in it.
struct TSaveAsRequest {
  std::string initialFolder; // with a trailing "/"
  std::string suggestedName; // the name part only
  std::string defaultExt;    // without the dot
  int filterIndex = 0;       // the remembered index: 1-based, 0 counts as 1
};
struct TSaveAsChoice {
  std::string file;    // empty: cancelled
  int filterIndex = 0; // the 1-based index of the filter shown when it closed
};

// What the document asks of whoever shows it. Any of them may be left empty:
// an unanswered question takes its preselected choice, a report goes
// nowhere, save as is cancelled, and a file opens at once (EditLoad).
struct TDocumentSeam {
  TAskFn Ask;
  TTellFn Tell;
  std::function<TSaveAsChoice(const TSaveAsRequest &)> ChooseSaveFile;
  std::function<void(const std::string &fileName, TReadAs as)> Open;
  std::function<std::string()> DesktopDir; // with a trailing "/"; empty when there is none
  // A short note for the window's message strip, which goes by itself.
  std::function<void(const std::string &text)> Notice;
};

// What changed, for the document's listeners.
enum class TDocChange {
  FileName,     // FileName() and Folder()
  Codes,        // JCode() or RCode()
  Modified,     // Modified()
  Caret,        // the caret moved, or the text changed (what stands at the caret)
  Leaving,      // about to take another text (opened, emptied, recovered): the caret
                // still stands in the text it leaves
  JournalFailed // JournalFailure() has something to tell
};

class TDocument {
public:
  // `settings` gives the defaults of the save settings and of the questions,
  // and keeps the last folder (fdir) and the dialogs' filter (FIndex).
  // `recoveryFolder` holds the journals of unsaved work; empty: none is kept.
  TDocument(ZIvoVodu &edit, TTvlCnf &settings, TDocumentSeam seam, std::string recoveryFolder = {});
  ~TDocument();
  TDocument(const TDocument &) = delete;
  TDocument &operator=(const TDocument &) = delete;

  ZIvoVodu &Edit() const { return FEdit; }
  // Tells `listener` of every change until the handle goes.
  plat::TSubscription Listen(std::function<void(TDocChange)> listener);

  // ---- the file
  // Full path of the document's file; empty when never saved or loaded.
  const std::string &FileName() const { return FFileName; }
  // Folder of the last file named here, with a trailing "/"; starts as fdir.
  const std::string &Folder() const { return FFolder; }
  // Sets the name, the folder and fdir (a new window starts there).
  void ChangeFileName(const std::string &name);
  // Where the file dialogs start: Folder(), or the desktop when it is gone.
  std::string DialogFolder() const;
  const TDiskFile &Loaded() const { return FLoaded; }
  const TDiskFile &Saved() const { return FSaved; }
  // What stands under FileName() now, against the file as it was last
  // saved there, else as it was loaded.
  TDiskLook LookOnDisk() const;
  // Says once per change that another program changed or replaced the file
  // (and offers to load it again, which discards unsaved changes), or that
  // it is gone (a save then writes it anew). The window asks on activation.
  void CheckOnDisk();

  // ---- the save settings (indexes: jciDefault ... jciJis, rciDefault ...
  // rciCr; one outside them is taken as the default item)
  int JCode() const { return FJCode; }
  int RCode() const { return FRCode; }
  // Set from code: "デフォルト" stays "デフォルト".
  void SetJCode(int index);
  void SetRCode(int index);
  // Chosen by the user: "デフォルト" becomes the default setting (DefJCT,
  // DefRCT).
  void ChooseJCode(int index);
  void ChooseRCode(int index);

  // Shown unconverted (binary or JIS): saving writes it back by re-detection.
  bool Unconverted() const { return FUnconverted; }
  // What it keeps of the UTF-8 file it was opened from: the forms of its
  // paired characters, and the table of the codes that stand for the
  // characters Shift-JIS lacks (also those of an EUC-JP file's JIS X 0212
  // characters, and those given since).
  const TUtf8Origin &Utf8() const { return FUtf8; }
  TDocCodes &Codes() const { return *FCodes; }
  bool Modified() const;

  // ---- opening
  // Opens `fileName` at once: all the steps below on this thread, its code
  // judged from its bytes or the one named. A file that cannot be read
  // leaves the document as it was.
  void EditLoad(const std::string &fileName, TReadAs as = TReadAs::Detect);
  // Opens the document's file again in the code `as` names (as opening it
  // does: the window may load on a thread), asking first when that loses
  // unsaved changes. Nothing for a document without a file.
  void ReopenAs(TReadAs as);
  // The steps, for an opening that runs elsewhere. MayOpen refuses what is
  // no regular file (a pipe or a device would never end), saying so. A file
  // that does not exist yet, in a folder that does, named for an empty
  // document without a name (a new window's): the document takes the name
  // and stays empty, a new file that saving makes, and the notice says so.
  bool MayOpen(const std::string &fileName);
  // After Read, on the thread that may ask: says what the code detection
  // found and asks what it cannot decide.
  void Decide(TOpening &opening);
  // After Convert: takes the rows of `rows` in one step, with the code, line
  // break, origin and name they came with; the undo history is emptied.
  void TakeOpened(TOpening &opening, ZIvoVodu &rows);

  // ---- saving
  // Writes the document to `fileName` in its code and line break, replacing
  // the file only once all of it is on the disk; asks first where characters
  // would be lost. A failure is told; the name and modified flag stay.
  bool EditSaveToFile(const std::string &fileName);
  // Save under the current name, else (never saved, failed) save as. A file
  // another program changed or replaced meanwhile is saved over only when
  // the user says so; one that is gone is written anew.
  bool FileSave();
  // Save as: asks for a name (ChooseSaveFile); false when cancelled or failed.
  bool NewSave();
  // Puts the suggested name (and its default extension) into `request` for
  // the folder it names.
  void SetSFN(TSaveAsRequest &request) const;

  // ---- the document's life
  // Asks about unsaved changes; true means the document may be discarded.
  // `offerNewWindow` names the third choice "閉じずに新しくウインドウを使う"
  // instead of "キャンセル".
  bool TryClose(bool offerNewWindow);
  // Back to the saved file, when it is there and the user agrees (Open).
  void Revert();
  // Empty for reuse: one empty row, no name, nothing of an earlier file; the
  // save settings stay.
  void Empty();
  // A recovered document: its text (taken over, not copied), modified, with
  // its name and save settings; its own journal starts at once. `removeOld`
  // removes the journal it was recovered from, once the new one holds the
  // text (or once the document is saved or closed, should none be kept).
  void Restore(TRecovered recovered, std::function<void()> removeOld = {});

  // ---- the recovery journal
  TDocJournal &Journal() const { return *FJournal; }
  // What to tell about a journal that cannot be kept (once per document).
  const std::string &JournalFailure() const { return FJournalFailure; }

private:
  void SetCode(int &code, int index, int count);
  void TextChanged(const TTextEdit &edit);
  void ModifiedChanged(bool modified);
  void ApplyDetected(TOpening &opening);
  int Ask(const std::string &text, const std::vector<std::string> &choices, int def) const;
  void Tell(const std::string &text) const;
  bool Fresh() const;
  bool MaySaveLosingCharacters(const std::string &fileName, long unwritable);
  bool MayWriteWithout(const std::string &fileName);
  void TellOpenedCodes();
  void TellInPlaceSave(const std::string &fileName);
  void Reload(TReadAs as = TReadAs::Detect);

  ZIvoVodu &FEdit;
  TTvlCnf &FSettings;
  TDocumentSeam FSeam;
  std::string FFileName;
  std::string FFolder;
  TDiskFile FLoaded;
  TDiskFile FSaved;
  TDiskNotices FDiskNotices;
  int FJCode = 0;
  int FRCode = 0;
  bool FUnconverted = false;
  TUtf8Origin FUtf8;
  std::unique_ptr<TDocCodes> FCodes; // what the engine draws and converts through
  std::unique_ptr<TDocJournal> FJournal;
  std::string FJournalFailure;
  bool FToldInPlaceSave = false; // the folder forces saving in place; said once
  int FOpenings = 0;             // openings begun: a later one supersedes
  std::shared_ptr<bool> FAlive;  // false once the document is gone
  plat::TListeners<void(TDocChange)> FChanged;
  std::vector<plat::TSubscription> FEditorLinks;
};
