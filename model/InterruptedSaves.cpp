/*
 * Goes through the leftover copies one at a time, settling each answer before the next question,
 * so a restore that throws a std::exception does not keep the remaining files from being offered.
 */
#include "model/InterruptedSaves.h"

#include "plat/FileIO.h"
#include "plat/SaveBackup.h"

#include <exception>
#include <iterator>

std::string InterruptedSaveQuestion(const std::string &target, const std::string &copy) {
  return "\"" + target +
         "\"の保存が途中で終わっています（保存中にプログラムが終了しました）\r\n"
         "ファイルが壊れている可能性があります\r\n"
         "保存する前の内容の控え：" +
         copy + "\r\n保存する前の内容に戻しますか？";
}

int OfferInterruptedSaves(const TAskFn &ask, const TTellFn &tell) {
  int restored = 0;
  const std::vector<std::string> choices(std::begin(InterruptedSaveChoices),
                                         std::end(InterruptedSaveChoices));
  for (const auto &save : plat::FindInterruptedSaves()) {
    // Only answer 1, the first of the choices, restores; any other value leaves the file alone yet
    // still reaches Remove below.
    if (ask(InterruptedSaveQuestion(save->Target(), save->Copy()), choices, 1) == 1) {
      try {
        save->Restore();
      } catch (const std::exception &e) {
        tell("\"" + save->Target() + "\"を元に戻せませんでした\r\n" + plat::FailureReason(e) +
             "\r\n保存する前の内容の控えは " + save->Copy() + " に残しています");
        // Skips both the count and Remove, since the message just promised that the copy is kept.
        continue;
      }
      ++restored;
    }
    save->Remove();
  }
  return restored;
}
