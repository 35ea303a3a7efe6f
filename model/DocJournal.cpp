#include "model/DocJournal.h"

#include "editor/Sonstrings.h"

#include <algorithm>
#include <utility>

namespace {

// A journal that outgrows twice its text is started afresh from the text,
// so that a long session of typing neither fills the disk nor replays for
// ever (a small text gets a megabyte of room first).
bool Oversized(std::uint64_t written, std::uint64_t textBytes) {
  return written > 2 * textBytes + (1u << 20);
}

// The whole text's records, made on the writer's thread from the snapshot:
// a 'T' with the length, then 'P' pieces of PieceBytes each.
TJournalFile::TLateBytes TextRecords(journal::TRecords records,
                                     std::shared_ptr<const TSonStrings::TTextSnapshot> text) {
  return [records, text](const TJournalFile::TWrite &write) {
    if (!write(records.TextStart(text->Size()))) return;
    std::uint64_t offset = 0;
    std::string gathered; // short stretches (edited rows) gathered into one piece
    auto put = [&](std::string_view bytes) {
      const bool ok = write(records.TextPiece(offset, bytes));
      offset += bytes.size();
      return ok;
    };
    const bool ended = text->ForEach([&](std::string_view bytes) {
      while (!bytes.empty()) {
        if (gathered.empty() && bytes.size() >= journal::PieceBytes) {
          if (!put(bytes.substr(0, journal::PieceBytes))) return false;
          bytes.remove_prefix(journal::PieceBytes);
          continue;
        }
        const std::size_t take = std::min(bytes.size(), journal::PieceBytes - gathered.size());
        gathered.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (gathered.size() == journal::PieceBytes) {
          if (!put(gathered)) return false;
          gathered.clear();
        }
      }
      return true;
    });
    if (ended && !gathered.empty()) put(gathered);
  };
}

} // namespace

TDocJournal::TDocJournal(const ZIvoVodu &edit, std::string folder, InfoSource info,
                         CodesSource codes)
    : FEdit(edit), FFolder(std::move(folder)), FInfo(std::move(info)), FCodes(std::move(codes)) {}

TDocJournal::~TDocJournal() {
  Close();
}

void TDocJournal::Close() {
  if (FFile) {
    FFile->Remove(); // and the journal it replaced, if it was still waiting
    FFile.reset();
  }
  FWritten = 0;
  if (auto removeOld = std::exchange(FRemoveOld, nullptr)) removeOld();
}

bool TDocJournal::Open() {
  if (FFolder.empty()) return false;
  std::string error;
  if (!EnsureRecoveryFolder(FFolder, &error) || !(FFile = TJournalFile::Create(FFolder, &error))) {
    if (FError.empty()) FError = error;
    FFolder.clear(); // said once; this document is not journaled
    return false;
  }
  FRecords = journal::TRecords::Fresh();
  FWritten = 0;
  Append(FRecords.Header() + FRecords.Info(FInfo ? FInfo() : TRecoveryInfo{}));
  AppendText();
  CodesChanged();
  return true;
}

// A new journal with the text as it is now; the old one goes once the new
// one holds it. Without a new one the old one goes on.
void TDocJournal::Compact() {
  std::unique_ptr<TJournalFile> old = std::move(FFile);
  const std::uint64_t written = FWritten;
  if (!Open()) {
    FFile = std::move(old);
    FWritten = written;
    return;
  }
  std::shared_ptr<TJournalFile> held(std::move(old));
  FFile->Replaces([held] { held->Remove(); });
}

// The whole text as its records, made by the writer from a snapshot of the
// rows: the window copies only the rows edited since the text was loaded.
void TDocJournal::AppendText() {
  auto text = std::make_shared<const TSonStrings::TTextSnapshot>(FEdit.Lines().Snapshot());
  FTextBytes = text->Size();
  FWritten += FTextBytes + FTextBytes / journal::PieceBytes * 64 + 64;
  FFile->AppendLater(TextRecords(FRecords, std::move(text)));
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
  if (FFile && Oversized(FWritten, FTextBytes)) Compact();
  if (!FFile && !Open()) return;
  FTextBytes += edit.Inserted.size();
  FTextBytes -= std::min<std::uint64_t>(FTextBytes, static_cast<std::uint64_t>(edit.Removed));
  if (edit.Removed > 0)
    Append(FRecords.Delete(static_cast<std::uint64_t>(edit.Offset),
                           static_cast<std::uint64_t>(edit.Removed)));
  if (!edit.Inserted.empty())
    Append(FRecords.Insert(static_cast<std::uint64_t>(edit.Offset), edit.Inserted));
}

void TDocJournal::ModifiedChanged(bool modified) {
  if (!modified) Close();
}

void TDocJournal::InfoChanged() {
  if (FFile) Append(FRecords.Info(FInfo ? FInfo() : TRecoveryInfo{}));
}

void TDocJournal::CodesChanged() {
  if (!FFile || !FCodes) return;
  if (std::string record = FCodes(FRecords); !record.empty()) Append(std::move(record));
}

void TDocJournal::Start(std::function<void()> removeOld) {
  if (FFile) Close();
  if (!Open())
    FRemoveOld = std::move(removeOld);
  else if (removeOld)
    FFile->Replaces(std::move(removeOld));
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
