// At the start: the journals of unsaved work that no running instance holds
// are offered one by one ("復元しますか"). The question says what could not
// be recovered: a name record that was damaged (the text comes back without
// a name), a text that stops short (a damaged or torn record and what came
// after it), or a part that could not be checked. A journal is removed only
// once its text was declined, or taken and journaled anew; one that cannot
// be read stays, and one that is no journal is set aside under another name.
#pragma once

#include "model/DocCodec.h"
#include "model/RecoveryJournal.h"

#include <functional>
#include <string>

// Opens a recovered document; `removeOld` removes its journal (once the
// document's own journal holds the text). False when no window could be
// made: the journal stays for the next start.
using TRestoreFn = std::function<bool(TRecovered &&recovered, std::function<void()> removeOld)>;

// Offers the orphan journals of `folder`; returns how many were restored.
int OfferRecoveredJournals(const std::string &folder, const TAskFn &ask, const TTellFn &tell,
                           const TRestoreFn &restore);

std::string RecoveryQuestion(const TRecovered &recovered);
inline constexpr const char *RecoveryChoices[] = {"はい", "いいえ"};
