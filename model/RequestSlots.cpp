/*
 * Assembles texts that arrive one byte per message and hands them to Open on request. A sender
 * gets a slot number from Begin, adds bytes through Append, then opens and releases the slot
 * through Command; opening alone leaves it busy. Senders that found no slot wait in FRefused until
 * a later Begin succeeds or SenderGone reports them.
 */
#include "model/RequestSlots.h"

#include <algorithm>

bool TRequestSlots::IsRequest(uint32_t message) {
  return message == WM_REQUEST_BEGIN || message == WM_REQUEST_APPEND ||
         message == WM_REQUEST_COMMAND;
}

int64_t TRequestSlots::Handle(uint32_t message, int64_t wParam, int64_t lParam, Sender sender) {
  switch (message) {
  case WM_REQUEST_BEGIN:
    return Begin(wParam, sender);
  case WM_REQUEST_APPEND:
    Append(wParam, lParam, sender);
    return 0;
  case WM_REQUEST_COMMAND:
    Command(wParam, lParam, sender);
    return 0;
  default:
    return 0;
  }
}

int64_t TRequestSlots::Begin(int64_t firstByte, Sender sender) {
  // Only the low byte is the text's first byte; a zero there is no text.
  if ((firstByte & 0xFF) == 0) {
    Report("Interprocエラー：不正なパラメータ");
    return 0;
  }
  for (int i = 0; i < SlotCount; ++i) {
    Slot &s = FSlots[i];
    if (s.Busy()) continue;
    s = Slot{};
    s.text.assign(1, static_cast<char>(firstByte & 0xFF));
    s.sender = sender;
    std::erase(FRefused, sender);
    // Slot numbers start at 1 because 0 tells the sender it was refused.
    return i + 1;
  }
  // SenderGone ignores sender 0, so its refusal must be told here; others are listed once, however
  // often they retry.
  if (sender == 0)
    Report(NoFreeSlotText);
  else if (std::find(FRefused.begin(), FRefused.end(), sender) == FRefused.end())
    FRefused.push_back(sender);
  return 0;
}

TRequestSlots::Slot *TRequestSlots::Owned(int64_t slot, Sender sender) {
  if (slot < 1 || slot > SlotCount) return nullptr;
  Slot &s = FSlots[slot - 1];
  // Busy matters here: a free slot has sender 0 and would otherwise match a caller without a
  // connection.
  return s.Busy() && s.sender == sender ? &s : nullptr;
}

void TRequestSlots::Append(int64_t slot, int64_t byte, Sender sender) {
  Slot *owned = Owned(slot, sender);
  if (!owned) return;
  Slot &s = *owned;
  // Byte 4097 is dropped and marks the slot, so a later open is refused.
  if (s.text.size() >= MaxText) {
    s.overflow = true;
    return;
  }
  s.text.push_back(static_cast<char>(byte & 0xFF));
}

// A slot answers only the connection that began it: another launch can
// neither fill, open nor release it, and a slot nobody began opens nothing.
void TRequestSlots::Command(int64_t slot, int64_t what, Sender sender) {
  if (slot < 1 || slot > SlotCount) return;
  Slot *owned = Owned(slot, sender);
  if (what == RequestRelease) {
    if (owned) *owned = Slot{};
  } else if (what == RequestOpen) {
    if (!owned || owned->overflow)
      Report("Interprocエラー：不正なパラメータ");
    else if (Open)
      Open(owned->text, owned->sender);
  } else {
    Report("Interprocエラー：未実装の要求");
  }
}

void TRequestSlots::SenderGone(Sender sender) {
  if (sender == 0) return;
  for (Slot &s : FSlots)
    if (s.Busy() && s.sender == sender) s = Slot{};
  if (std::erase(FRefused, sender) > 0) Report(NoFreeSlotText);
}

void TRequestSlots::Report(const char *text) {
  if (Tell) Tell(text);
}
