// At the start: a save in place (its folder takes no new file) that never
// ended may have left its file damaged, and a copy of the file's content from
// before it (plat/SaveBackup). Each such copy is offered: put the old content
// back, or keep the file as it is; either way the copy goes after. A restore
// that fails is told, and its copy stays for the next start.
#pragma once

#include "model/DocCodec.h"

// Offers every copy left by an interrupted save; returns how many files got
// their old content back.
int OfferInterruptedSaves(const TAskFn &ask, const TTellFn &tell);

std::string InterruptedSaveQuestion(const std::string &target, const std::string &copy);
inline constexpr const char *InterruptedSaveChoices[] = {"保存する前の内容に戻す",
                                                         "今のファイルのままにする"};
