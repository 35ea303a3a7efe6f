#include "model/DocJournal.h"

#include "model/DocSaveStream.h"

#include <algorithm>

namespace {

// A journal that outgrows its text this much is started afresh from the
// text, so that a long session of typing does not replay for ever.
bool Oversized(std::uint64_t written, std::uint64_t textBytes) {
  return written > 4 * textBytes + (1u << 20);
}

constexpr std::size_t kTextPiece = 1u << 20;
constexpr std::size_t kTextQueue = 8u << 20;

} // namespace

TDocJournal::TDocJournal(const ZIvoVodu &edit, std::string folder, InfoSource info)
    : FEdit(edit), FFolder(std::move(folder)), FInfo(std::move(info)) {}

TDocJournal::~TDocJournal() {
  Close();
}

void TDocJournal::Close() {
  if (!FFile) return;
  FFile->Remove();
  FFile.reset();
  FWritten = 0;
}

bool TDocJournal::Open() {
  if (FFolder.empty()) return false;
  std::string error;
  if (!EnsureRecoveryFolder(FFolder, &error) || !(FFile = TJournalFile::Create(FFolder, &error))) {
    if (FError.empty()) FError = error;
    FFolder.clear(); // said once; this document is not journaled
    return false;
  }
  std::string start(journal::Magic);
  start += journal::InfoRecord(FInfo ? FInfo() : TRecoveryInfo{});
  FWritten = 0;
  Append(std::move(start));
  AppendText();
  return true;
}

// The whole text as one record, taken from the rows piece by piece: a large
// document is neither copied whole nor queued whole for the writer.
void TDocJournal::AppendText() {
  const std::int64_t rowBytes = FEdit.LineIndex().TotalBytes();
  FTextBytes = static_cast<std::uint64_t>(rowBytes >= 2 ? rowBytes - 2 : 0); // less the end marker
  journal::TTextRecordPieces record(FTextBytes);
  Append(record.Head());
  ForEachTextPiece(FEdit.Lines(), kTextPiece, [&](std::string_view piece) {
    record.Add(piece);
    FWritten += piece.size();
    FFile->AppendPaced(std::string(piece), kTextQueue);
  });
  Append(record.Tail());
}

void TDocJournal::Append(std::string record) {
  FWritten += record.size();
  FFile->Append(std::move(record));
}

// The editor reports a change before it makes it, so the text read on the
// first change is the text the change applies to.
void TDocJournal::TextChanged(const TTextEdit &edit) {
  if (edit.Reset) {
    if (FFile) AppendText();
    return;
  }
  if (FFile && Oversized(FWritten, FTextBytes)) {
    auto old = std::move(FFile);
    if (Open())
      old->Remove();
    else
      FFile = std::move(old);
  }
  if (!FFile && !Open()) return;
  FTextBytes += edit.Inserted.size();
  FTextBytes -= std::min<std::uint64_t>(FTextBytes, static_cast<std::uint64_t>(edit.Removed));
  if (edit.Removed > 0)
    Append(journal::DeleteRecord(static_cast<std::uint64_t>(edit.Offset),
                                 static_cast<std::uint64_t>(edit.Removed)));
  if (!edit.Inserted.empty())
    Append(journal::InsertRecord(static_cast<std::uint64_t>(edit.Offset), edit.Inserted));
}

void TDocJournal::ModifiedChanged(bool modified) {
  if (!modified) Close();
}

void TDocJournal::InfoChanged() {
  if (FFile) Append(journal::InfoRecord(FInfo ? FInfo() : TRecoveryInfo{}));
}

void TDocJournal::Start() {
  if (FFile) Close();
  Open();
}

void TDocJournal::Flush() {
  if (FFile) FFile->Flush();
}

std::string TDocJournal::TakeError() {
  if (FFile && FError.empty()) FError = FFile->Error();
  if (FError.empty() || FErrorSaid) return {};
  FErrorSaid = true;
  return FError;
}
