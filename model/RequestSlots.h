// The running instance's side of the hand-over: four request slots in which
// the texts sent by later launches are assembled byte by byte, and the three
// requests that fill, use and release them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr uint32_t WM_REQUEST_COMMAND = 1025; // WM_USER + 1
inline constexpr uint32_t WM_REQUEST_APPEND = 1028;  // WM_USER + 4
inline constexpr uint32_t WM_REQUEST_BEGIN = 1030;   // WM_USER + 6
inline constexpr int64_t RequestOpen = 51;           // the digit 3
inline constexpr int64_t RequestRelease = 50;        // the digit 2
inline constexpr char NoFileText[] = "#";
inline constexpr char NoFreeSlotText[] = "Interprocエラー：他のプロセスと通信できません";

class TRequestSlots {
public:
  static constexpr int SlotCount = 4;
  // A slot never holds more than a path can be long: a longer text cannot
  // name a file, so it is refused whole when opened instead of being cut.
  static constexpr std::size_t MaxText = 4096;

  // Identifies the connection a request came through, so that its slots can
  // be freed when it goes away. 0 is "no connection".
  using Sender = std::uintptr_t;

  std::function<void(const std::string &)> Tell; // error reports
  // CreateTMain(text), for the launch that sent it.
  std::function<void(const std::string &, Sender)> Open;

  // Handles one request; returns the message's result. A slot belongs to
  // the sender that began it: appends, opens and releases of any other
  // sender are ignored (an open is refused with a report, as is the open of
  // a slot nobody began). A begin that finds every slot busy is answered
  // with 0; a launch waits and asks again, so its refusal is reported only
  // when it goes without having got a slot since (from sender 0, at once).
  int64_t Handle(uint32_t message, int64_t wParam, int64_t lParam, Sender sender = 0);
  // Frees every slot that `sender` still holds (its launch ended or crashed),
  // and reports a refusal it was still waiting after.
  void SenderGone(Sender sender);

  const std::string &Text(int slot) const { return FSlots.at(slot - 1).text; }
  bool Busy(int slot) const { return FSlots.at(slot - 1).Busy(); }
  static bool IsRequest(uint32_t message);

private:
  struct Slot {
    std::string text; // empty in a free slot; a busy one holds its first byte at least
    bool Busy() const { return !text.empty(); }
    bool overflow = false;
    Sender sender = 0;
  };
  int64_t Begin(int64_t firstByte, Sender sender);
  Slot *Owned(int64_t slot, Sender sender);
  void Append(int64_t slot, int64_t byte, Sender sender);
  void Command(int64_t slot, int64_t what, Sender sender);
  void Report(const char *text);
  std::array<Slot, SlotCount> FSlots;
  std::vector<Sender> FRefused; // senders whose last begin found no free slot
};
