/*
 * Counts open dialogs and queues the texts Admit turns away until Closed brings the count to zero.
 */
#include "model/ModalGate.h"

#include <utility>

void TModalGate::Shown() {
  ++FDialogs;
}

std::vector<std::string> TModalGate::Closed() {
  if (FDialogs > 0) --FDialogs;
  if (FDialogs > 0) return {};
  return std::exchange(FWaiting, {});
}

bool TModalGate::Admit(const std::string &text) {
  if (Clear()) return true;
  FWaiting.push_back(text);
  return false;
}
