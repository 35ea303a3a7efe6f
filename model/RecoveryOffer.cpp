#include "model/RecoveryOffer.h"

#include "model/RecoveryStore.h"
#include "plat/FileIO.h"
#include "plat/FolderOps.h"

#include <exception>
#include <iterator>
#include <memory>

namespace {

const char kNameLost[] = "ファイル名の記録が壊れていたため、名前のない文書として復元します\r\n";
const char kCut[] =
    "記録の一部が壊れているか途中で切れているため、途中までの内容しか復元できません\r\n";
const char kCodesLost[] =
    "Shift-JISで表せない文字の記録が壊れているため、それらの文字は外字のコードのまま復元します\r\n";
const char kDamaged[] =
    "記録の一部が壊れているため、復元する内容には壊れた箇所（\"?\"で埋めた所を含む）があります\r\n";

// A file in the journals' folder that holds no journal of ours: kept beside
// them under a name no start offers again, and said once.
void SetAside(const TOrphanJournal &orphan, const TTellFn &tell) {
  const std::string kept = orphan.Path() + ".unreadable";
  if (plat::RenameNoReplace(orphan.Path(), kept) != 0) return;
  tell("復元用の記録が壊れていて読めませんでした\r\n" + kept + " に残しています");
}

} // namespace

std::string RecoveryQuestion(const TRecovered &r) {
  const std::string &name = r.info.fileName;
  std::string text =
      (name.empty() ? std::string("編集中のファイル") : "\"" + NamePart(name) + "\"") +
      "の保存されていない内容が残っています\r\n";
  if (r.nameLost) text += kNameLost;
  if (r.cut) text += kCut;
  if (r.damaged) text += kDamaged;
  if (r.codesLost) text += kCodesLost;
  return text + "復元しますか";
}

int OfferRecoveredJournals(const std::string &folder, const TAskFn &ask, const TTellFn &tell,
                           const TRestoreFn &restore) {
  if (folder.empty()) return 0;
  const std::vector<std::string> choices(std::begin(RecoveryChoices), std::end(RecoveryChoices));
  int restored = 0;
  for (auto &orphan : FindOrphanJournals(folder)) {
    std::optional<TRecovered> r;
    try {
      r = orphan->Replay();
    } catch (const std::exception &e) {
      tell("復元用の記録 " + orphan->Path() + " を読めませんでした\r\n" + plat::FailureReason(e));
      continue; // kept: it may be readable another time
    }
    if (!r) {
      if (orphan->HoldsJournal())
        orphan->Remove(); // a journal that never got as far as its text
      else
        SetAside(*orphan, tell);
      continue;
    }
    if (ask(RecoveryQuestion(*r), choices, 1) != 1) {
      orphan->Remove();
      continue;
    }
    std::shared_ptr<TOrphanJournal> held(std::move(orphan));
    if (restore(std::move(*r), [held] { held->Remove(); })) ++restored;
  }
  return restored;
}
