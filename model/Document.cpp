#include "model/Document.h"

#include "conf/TvlCnf.h"
#include "editor/SonEdit.h"
#include "model/DocCodes.h"
#include "model/DocJournal.h"
#include "model/DocSaveStream.h"
#include "model/FileText.h"
#include "model/RecoveryJournal.h"
#include "model/ReopenCodes.h"
#include "plat/CodePage.h"
#include "plat/ErrorGuard.h"
#include "plat/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <iterator>

namespace {

constexpr int kJCodes = jciJis + 1;
constexpr int kRCodes = rciCr + 1;

int Clamped(int index, int count) {
  return index >= 0 && index < count ? index : 0;
}

// An existing file that is not a folder.
bool NamesFile(const std::string &path) {
  return plat::PathExists(path) && !plat::IsFolder(path);
}

const char kJournalFailure[] =
    "復元用の記録を残せません（保存していない変更は異常終了で失われます）\r\n";

} // namespace

plat::TSubscription TDocument::Listen(std::function<void(TDocChange)> listener) {
  return FChanged.Add(std::move(listener));
}

// ---- life ----------------------------------------------------------------------

TDocument::TDocument(ZIvoVodu &edit, TTvlCnf &settings, TDocumentSeam seam,
                     std::string recoveryFolder)
    : FEdit(edit), FSettings(settings), FSeam(std::move(seam)),
      FFolder(plat::WithSlash(settings.fdir)), FJCode(Clamped(settings.DefJCT, kJCodes)),
      FRCode(Clamped(settings.DefRCT, kRCodes)), FAlive(std::make_shared<bool>(true)) {
  // Unsaved work goes to a recovery journal as it is typed, with the codes
  // of the characters beyond Shift-JIS.
  FJournal = std::make_unique<TDocJournal>(
      edit, std::move(recoveryFolder),
      [this] {
        return TRecoveryInfo{FFileName, FJCode, FRCode};
      },
      [this](const journal::TRecords &records) {
        return FUtf8.table.Empty() && FUtf8.pairs.Choices().empty()
                   ? std::string()
                   : records.Codes(FUtf8.pairs, FUtf8.table);
      });
  // A document saved in UTF-8 keeps every character it is given.
  FCodes = std::make_unique<TDocCodes>(
      FUtf8, [this] { return IsUtf8JCode(FJCode); }, [this] { FJournal->CodesChanged(); },
      edit.Lines());
  edit.SetCodes(FCodes.get());
  FEditorLinks.push_back(
      edit.OnTextChanged.Add([this](ZIvoVodu &, const TTextEdit &change) { TextChanged(change); }));
  FEditorLinks.push_back(
      edit.OnChangeModify.Add([this](ZIvoVodu &, bool modified) { ModifiedChanged(modified); }));
  FEditorLinks.push_back(edit.OnMoveCaret.Add([this](ZIvoVodu &) { FChanged(TDocChange::Caret); }));
  FEditorLinks.push_back(edit.OnChange.Add([this](ZIvoVodu &) { FChanged(TDocChange::Caret); }));
}

TDocument::~TDocument() {
  *FAlive = false;
  FEditorLinks.clear();
  FEdit.SetCodes(nullptr);
  FJournal.reset(); // the document is closed: nothing is left to recover
}

bool TDocument::Modified() const {
  return FEdit.Modified();
}

int TDocument::Ask(const std::string &text, const std::vector<std::string> &choices,
                   int def) const {
  return FSeam.Ask ? FSeam.Ask(text, choices, def) : def;
}

void TDocument::Tell(const std::string &text) const {
  if (FSeam.Tell) FSeam.Tell(text);
}

void TDocument::TextChanged(const TTextEdit &edit) {
  FJournal->TextChanged(edit);
  const std::string error = FJournal->TakeError();
  if (error.empty()) return;
  FJournalFailure = kJournalFailure + error;
  FChanged(TDocChange::JournalFailed);
}

void TDocument::ModifiedChanged(bool modified) {
  FJournal->ModifiedChanged(modified);
  FChanged(TDocChange::Modified);
}

// ---- the file and the save settings --------------------------------------------

void TDocument::ChangeFileName(const std::string &name) {
  FFileName = name;
  if (!name.empty()) {
    FFolder = plat::FolderPart(name);
    FSettings.fdir = FFolder;
  }
  FJournal->InfoChanged();
  FChanged(TDocChange::FileName);
}

std::string TDocument::DialogFolder() const {
  if (plat::IsFolder(FFolder)) return plat::WithSlash(FFolder);
  return plat::WithSlash(FSeam.DesktopDir ? FSeam.DesktopDir() : std::string());
}

void TDocument::SetCode(int &code, int index, int count) {
  index = Clamped(index, count);
  if (index == code) return;
  code = index;
  // The save settings are part of what a recovered document gets back.
  FJournal->InfoChanged();
  FChanged(TDocChange::Codes);
}

void TDocument::SetJCode(int index) {
  SetCode(FJCode, index, kJCodes);
}

void TDocument::SetRCode(int index) {
  SetCode(FRCode, index, kRCodes);
}

void TDocument::ChooseJCode(int index) {
  SetJCode(index == jciDefault ? FSettings.DefJCT : index);
}

void TDocument::ChooseRCode(int index) {
  SetRCode(index == rciDefault ? FSettings.DefRCT : index);
}

// ---- opening -------------------------------------------------------------------

bool TDocument::MayOpen(const std::string &fileName) {
  ++FOpenings;
  const int err = plat::CheckRegularFile(fileName);
  if (err == 0) return true;
  if (OpensAsNewFile(err, Fresh(), plat::IsFolder(plat::FolderPart(fileName)))) {
    ChangeFileName(fileName);
    if (FSeam.Notice) FSeam.Notice(NewFileNotice(fileName));
    return false;
  }
  Tell(CannotOpenText(fileName));
  return false;
}

// Nothing in it, no name, nothing to lose: what a new window holds.
bool TDocument::Fresh() const {
  return FFileName.empty() && !Modified() && FEdit.RowCount() == 1 && FEdit.TextLength(0) == 0;
}

void TDocument::Decide(TOpening &opening) {
  const TCodeSettings settings{FSettings.DefJCT, FSettings.DefRCT, FSettings.RforJ,
                               FSettings.Dialog};
  opening.Load.Decide(
      settings, FRCode,
      [this](const std::string &q, const std::vector<std::string> &c, int d) {
        return Ask(q, c, d);
      },
      [this](const std::string &t) { Tell(t); });
}

// What opening a file has always done once its text is ready, in this order.
void TDocument::TakeOpened(TOpening &opening, ZIvoVodu &rows) {
  FChanged(TDocChange::Leaving);
  TLoadedText &loaded = opening.Load.Loaded();
  SetJCode(loaded.JCode);
  FUnconverted = loaded.Unconverted;
  FUtf8 = std::move(loaded.Utf8);
  // A UTF-8 file's survey reserved the codes its own characters have, and
  // so did an EUC-JP file's when its characters took codes.
  FCodes->Surveyed(IsUtf8JCode(loaded.JCode) || !FUtf8.table.Empty());
  FLoaded = {opening.FileName(), opening.Identity};
  FSaved = {};
  FDiskNotices.Forget();
  SetRCode(opening.Load.RCode());
  FEdit.TakeText(rows);
  ChangeFileName(opening.FileName());
  FEdit.ClearUndo();
  TellOpenedCodes();
}

// An EUC-JP file's JIS X 0212 characters: how many there were, and how many
// could not be kept.
void TDocument::TellOpenedCodes() {
  if (FUtf8.JCode != jciEuc || FUnconverted) return;
  if (FUtf8.threeByte > 0 && FSeam.Notice) FSeam.Notice(ThreeByteNotice(FUtf8.threeByte));
  if (FUtf8.lost > 0) Tell(ThreeByteLostText(FUtf8.lost));
}

void TDocument::EditLoad(const std::string &fileName, TReadAs as) {
  if (!MayOpen(fileName)) return;
  const int serial = FOpenings;
  TOpening opening(fileName);
  opening.Load.ReadAs(as);
  TLoadProgress progress;
  TPreparedRows prepared(FEdit, FEdit.Host().Metrics());
  const std::shared_ptr<bool> alive = FAlive;
  std::string failure;
  if (opening.Read(progress, &prepared.Rows()) == TLoadStep::Done && opening.Failure.empty()) {
    plat::RunReporting([&] { Decide(opening); }, [&](const std::string &t) { failure = t; });
    // A question runs events: the document may have gone, or another file
    // begun to open.
    if (!*alive || serial != FOpenings) return;
    if (failure.empty() && opening.Convert(progress, prepared.Rows()) == TLoadStep::Done &&
        opening.Failure.empty())
      return TakeOpened(opening, prepared.Rows());
  }
  if (failure.empty()) failure = opening.Failure;
  if (!failure.empty()) Tell(failure);
}

// ---- saving --------------------------------------------------------------------

bool TDocument::EditSaveToFile(const std::string &fileName) {
  const TSaveCode code{FJCode, FRCode, FUnconverted, FUtf8.pairs, &FUtf8.table};
  if (!MaySaveLosingCharacters(fileName, CountUnwritable(FEdit.Lines(), code))) return false;
  if (!MayWriteWithout(fileName)) return false;
  // Encoded from the rows piece by piece (a large document is not copied
  // whole, twice), replacing the file only once all of it is on the disk.
  std::string reason;
  bool inPlace = false;
  try {
    plat::AtomicFileWriter writer(fileName);
    WriteEncodedRows(FEdit.Lines(), code, [&](std::string_view bytes) { writer.Write(bytes); });
    writer.Commit();
    inPlace = writer.WritesDirectly();
  } catch (const std::exception &e) {
    reason = plat::FailureReason(e);
  }
  const bool ok = reason.empty();
  if (ok) {
    FSaved = {fileName, plat::FileIdentityOf(fileName)};
    FDiskNotices.Forget();
    SavedTo(FUtf8, FLoaded.name, fileName);
    ChangeFileName(fileName);
    // The history goes with the save, unless the user keeps it: then undo
    // goes on past the save, and back to the text saved is unmodified.
    if (FSettings.KeepUndo)
      FEdit.History().MarkSaved();
    else
      FEdit.ClearUndo();
    if (inPlace) TellInPlaceSave(fileName);
  } else {
    Tell("\"" + fileName + "\"を保存できませんでした\r\n" + reason);
  }
  FEdit.UpdateCaret();
  FEdit.UpdateScrollBars();
  return ok;
}

// Once per document: its folder does not take a new file, so each save
// overwrites the file itself (behind a copy of the old content).
void TDocument::TellInPlaceSave(const std::string &fileName) {
  if (FToldInPlaceSave) return;
  FToldInPlaceSave = true;
  Tell("\"" + fileName +
       "\"のフォルダには書き込めないため、ファイルを直接上書きしました\r\n"
       "安全な保存ができないフォルダです（元の内容は保存中だけキャッシュに控えます）");
}

// Saving over the UTF-8 file the document came from replaces there the
// characters the document could not hold, and bytes that are no character
// become U+FFFD in UTF-8: either only when the user agrees.
bool TDocument::MaySaveLosingCharacters(const std::string &fileName, long unwritable) {
  const std::string name = NamePart(fileName);
  if (unwritable > 0) {
    const std::vector<std::string> choices(std::begin(UnwritableChoices),
                                           std::end(UnwritableChoices));
    const std::string question = FJCode == jciJis ? JisUnwritableQuestion(name, unwritable)
                                                  : UnwritableQuestion(name, unwritable);
    if (Ask(question, choices, 2) != 1) return false;
  }
  if (!AsksBeforeSaving(FUtf8, FLoaded.name, fileName, FJCode)) return true;
  const std::vector<std::string> choices(std::begin(LostOnSaveChoices),
                                         std::end(LostOnSaveChoices));
  return Ask(LostOnSaveQuestion(name, FUtf8.lost), choices, 2) == 1;
}

// Shift-JIS and EUC-JP cannot write every character a document holds: the
// first of those is named, and the file is written only when the user agrees.
bool TDocument::MayWriteWithout(const std::string &fileName) {
  const TSaveCode code{FJCode, FRCode, FUnconverted, FUtf8.pairs, &FUtf8.table};
  const TUnwritableCharacters lost = UnwritableCharacters(FEdit.Lines(), code);
  if (lost.count == 0) return true;
  int col = 0, row = 0;
  FEdit.PosAtOffset(lost.first, col, row);
  const long line = FEdit.LineIndex().LineEndsBefore(row) + 1;
  const std::vector<std::string> choices(std::begin(UnwritableChoices),
                                         std::end(UnwritableChoices));
  const std::string question =
      CharactersUnwritableQuestion(NamePart(fileName), FJCode == jciEuc ? "EUC-JP" : "Shift-JIS",
                                   lost.count, line, std::string(FUtf8.table.Text(lost.firstCode)));
  return Ask(question, choices, 2) == 1;
}

bool TDocument::FileSave() {
  const TDiskLook look = LookOnDisk();
  if (look.change == TDiskChange::Changed || look.change == TDiskChange::Replaced) {
    const std::vector<std::string> choices(std::begin(OverwriteChoices),
                                           std::end(OverwriteChoices));
    switch (Ask(OverwriteChangedQuestion(NamePart(FFileName), look), choices, OverwriteNothing)) {
    case 1:
      return EditSaveToFile(FFileName);
    case 2:
      return NewSave();
    default:
      return false;
    }
  }
  // A file deleted or moved away since is written anew where it was.
  const bool anew = look.change == TDiskChange::Gone && plat::IsFolder(plat::FolderPart(FFileName));
  if ((anew || NamesFile(FFileName)) && EditSaveToFile(FFileName)) return true;
  return NewSave();
}

bool TDocument::NewSave() {
  TSaveAsRequest request;
  request.filterIndex = FSettings.FIndex;
  request.initialFolder = DialogFolder();
  SetSFN(request);
  const TSaveAsChoice chosen =
      FSeam.ChooseSaveFile ? FSeam.ChooseSaveFile(request) : TSaveAsChoice{};
  if (chosen.file.empty()) return false;
  // The filter is remembered only when saving to a new file.
  if (plat::PathExists(chosen.file)) return EditSaveToFile(chosen.file);
  const bool ok = EditSaveToFile(chosen.file);
  FSettings.FIndex = chosen.filterIndex;
  return ok;
}

void TDocument::SetSFN(TSaveAsRequest &request) const {
  if (!FFileName.empty()) {
    request.suggestedName = NamePart(FFileName);
    return;
  }
  const std::string def = plat::SjisToUtf8(FSettings.DefFileName).text;
  std::string base = def, ext = ".txt";
  const std::size_t dot = def.rfind('.');
  if (dot != std::string::npos && dot > 0) {
    base = def.substr(0, dot);
    ext = def.substr(dot);
  }
  request.defaultExt = ext.substr(1);
  const std::string folder = plat::WithSlash(request.initialFolder);
  for (long n = 1;; ++n) {
    std::string name = base + std::to_string(n) + ext;
    if (!plat::PathExists(folder + name)) {
      request.suggestedName = name;
      return;
    }
  }
}

// ---- the file on the disk ------------------------------------------------------

TDiskLook TDocument::LookOnDisk() const {
  const TDiskFile &known = FSaved.identity && FSaved.name == FFileName ? FSaved : FLoaded;
  return ::LookOnDisk(known, FFileName);
}

void TDocument::CheckOnDisk() {
  const TDiskLook look = LookOnDisk();
  if (!FDiskNotices.IsNew(look)) return;
  const std::string name = NamePart(FFileName);
  if (look.change == TDiskChange::Gone) {
    Tell(GoneFromDiskText(name));
    return;
  }
  const bool modified = Modified();
  std::vector<std::string> choices;
  for (const char *choice : modified ? ReloadDiscardingChoices : ReloadChoices)
    choices.emplace_back(choice);
  // With unsaved changes the preselected answer keeps them.
  if (Ask(ChangedOnDiskQuestion(name, look, modified), choices, modified ? 2 : 1) == 1) Reload();
}

// Loaded again as opening it loads it (the window may do that on a thread).
void TDocument::Reload(TReadAs as) {
  const std::string fileName = FFileName; // opening names the document anew
  if (FSeam.Open)
    FSeam.Open(fileName, as);
  else
    EditLoad(fileName, as);
}

void TDocument::ReopenAs(TReadAs as) {
  if (FFileName.empty()) return;
  if (!NamesFile(FFileName)) {
    Tell("ファイルが見つかりません");
    return;
  }
  if (Modified() && Ask(ReopenDiscardingQuestion(NamePart(FFileName)),
                        {std::begin(ReopenChoices), std::end(ReopenChoices)}, 2) != 1)
    return;
  Reload(as);
}

// ---- closing, reverting, emptying, recovering ------------------------------------

bool TDocument::TryClose(bool offerNewWindow) {
  if (!Modified()) return true;
  const std::string what =
      FFileName.empty() ? std::string("編集中のファイル") : "\"" + NamePart(FFileName) + "\"";
  const std::vector<std::string> choices = {"保存して閉じる", "保存せずに閉じる",
                                            offerNewWindow ? "閉じずに新しくウインドウを使う"
                                                           : "キャンセル"};
  for (;;) {
    switch (Ask(what + "を閉じますか？又、保存しますか？", choices, 1)) {
    case 1:
      if (FileSave()) return true;
      break; // the save failed or was cancelled: ask again
    case 2:
      return true;
    default:
      return false;
    }
  }
}

void TDocument::Revert() {
  if (!NamesFile(FFileName)) {
    Tell("ファイルが見つかりません");
    return;
  }
  if (Ask("保存されている状態に戻します", {"OK", "キャンセル"}, 2) != 1) return;
  Reload();
}

void TDocument::Empty() {
  FChanged(TDocChange::Leaving);
  FEdit.Clear();
  FUnconverted = false;
  FUtf8 = {};
  FCodes->Surveyed(true); // nothing to reserve in an empty text
  FLoaded = {};
  FSaved = {};
  FDiskNotices.Forget();
  ChangeFileName("");
}

void TDocument::Restore(TRecovered recovered, std::function<void()> removeOld) {
  FChanged(TDocChange::Leaving);
  SetJCode(recovered.info.jcode);
  SetRCode(recovered.info.rcode);
  FUtf8 = {};
  FUtf8.pairs = std::move(recovered.pairs);
  FUtf8.table = std::move(recovered.table);
  FCodes->Surveyed(false);
  FEdit.SetTextGiven(std::move(recovered.text));
  ChangeFileName(recovered.info.fileName);
  FEdit.SetModified(true);
  FJournal->Start(std::move(removeOld));
}
