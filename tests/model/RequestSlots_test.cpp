/*
 * Drives the slot protocol one message at a time: a begin message carries the first byte and
 * returns a slot number, append messages add the rest, and commands open or release the slot.
 * Texts and errors come back through two callbacks, whose records the tests compare. The tests
 * cover the order of the messages, the sender a slot belongs to, and what happens when slots run
 * out or a sender disconnects.
 */
#include "model/RequestSlots.h"

#include <gtest/gtest.h>

namespace {

// Both callbacks capture this, so a Recorder must stay where it was built: a copy would still
// write into the first one's lists.
struct Recorder {
  TRequestSlots slots;
  std::vector<std::string> told, opened;
  Recorder() {
    slots.Tell = [this](const std::string &t) { told.push_back(t); };
    slots.Open = [this](const std::string &t, TRequestSlots::Sender) { opened.push_back(t); };
  }
  // Sends a whole text the way a launch does; returns the slot used.
  int64_t Send(const std::string &text, TRequestSlots::Sender sender = 0, bool release = true) {
    // The cast keeps bytes from 0x80 up positive: where char is signed, 0x93 would otherwise
    // arrive as -109 instead of 147. The text must not be empty, since its first byte would then
    // be 0, which a begin message refuses.
    int64_t slot = slots.Handle(WM_REQUEST_BEGIN, static_cast<unsigned char>(text[0]), 0, sender);
    if (slot == 0) return 0;
    for (std::size_t i = 1; i < text.size(); ++i)
      slots.Handle(WM_REQUEST_APPEND, slot, static_cast<unsigned char>(text[i]), sender);
    slots.Handle(WM_REQUEST_COMMAND, slot, RequestOpen, sender);
    // Without the release the slot stays taken after the open, which is how tests fill the slots.
    if (release) slots.Handle(WM_REQUEST_COMMAND, slot, RequestRelease, sender);
    return slot;
  }
};

} // namespace

TEST(RequestSlots, TextsArriveByteByByteAndOpenInOrder) {
  Recorder r;
  std::string sjis = "/home/u/\x93\xfa\x96\x7b.txt"; // bytes >= 0x80 pass unchanged
  EXPECT_EQ(r.Send(sjis), 1);
  // Slot 1 again, because the first Send released it.
  EXPECT_EQ(r.Send("#"), 1);
  EXPECT_EQ(r.opened, (std::vector<std::string>{sjis, "#"}));
  EXPECT_TRUE(r.told.empty());
}

TEST(RequestSlots, FifthConcurrentSenderIsRefused) {
  Recorder r;
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(r.Send("/f" + std::to_string(i), i, /*release=*/false), i);
  // This call names no sender and the refusal is told at once; a refused launch with a sender
  // number is told only when it goes.
  EXPECT_EQ(r.slots.Handle(WM_REQUEST_BEGIN, 'x', 0), 0);
  EXPECT_EQ(r.told, std::vector<std::string>{"Interprocエラー：他のプロセスと通信できません"});
  // Sender i got slot i in the loop, so sender 3 is the one entitled to release slot 3.
  r.slots.Handle(WM_REQUEST_COMMAND, 3, RequestRelease, 3);
  EXPECT_EQ(r.slots.Handle(WM_REQUEST_BEGIN, 'x', 0, 5), 3); // the lowest free slot
}

// A launch refused for want of a slot asks again: it is reported only when it
// goes without having got one since, and only once.
TEST(RequestSlots, ALaunchRefusedASlotIsToldOnlyWhenItGivesUp) {
  const std::vector<std::string> refused{"Interprocエラー：他のプロセスと通信できません"};
  struct Case {
    const char *name;
    bool freedBeforeItGoes;
    std::vector<std::string> told;
  } cases[] = {
      {"still refused when it goes", false, refused},
      {"got a slot after waiting", true, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Recorder r;
    for (int i = 1; i <= 4; ++i)
      r.Send("/f" + std::to_string(i), i, /*release=*/false);
    for (int attempt = 0; attempt < 3; ++attempt)
      EXPECT_EQ(r.slots.Handle(WM_REQUEST_BEGIN, '/', 0, 9), 0);
    EXPECT_TRUE(r.told.empty());
    if (c.freedBeforeItGoes) {
      // Sender 2 held slot 2, so its going leaves exactly that one free for sender 9. Getting it
      // also clears the refusals counted against 9.
      r.slots.SenderGone(2);
      EXPECT_EQ(r.Send("/mine", 9), 2);
    }
    r.slots.SenderGone(9);
    EXPECT_EQ(r.told, c.told);
    r.slots.SenderGone(9);
    EXPECT_EQ(r.told, c.told);
  }
}

TEST(RequestSlots, ErrorTexts) {
  struct Case {
    uint32_t msg;
    int64_t w, l;
    int64_t result;
    const char *told;
  } cases[] = {
      {WM_REQUEST_BEGIN, 0, 0, 0, "Interprocエラー：不正なパラメータ"},
      {WM_REQUEST_BEGIN, 256, 0, 0, "Interprocエラー：不正なパラメータ"},
      {WM_REQUEST_COMMAND, 1, 52, 0, "Interprocエラー：未実装の要求"},
      {WM_REQUEST_COMMAND, 9, 52, 0, nullptr}, // slot out of range: ignored
      {WM_REQUEST_APPEND, 0, 'a', 0, nullptr},
      {WM_REQUEST_COMMAND, 5, 51, 0, nullptr},
  };
  // Each case meets fresh slots that nobody began. An unknown command is still reported for slot
  // 1, but slot 9 is out of range and stays silent even with the same command.
  for (const Case &c : cases) {
    Recorder r;
    EXPECT_EQ(r.slots.Handle(c.msg, c.w, c.l), c.result);
    if (c.told)
      EXPECT_EQ(r.told, std::vector<std::string>{c.told});
    else
      EXPECT_TRUE(r.told.empty());
    EXPECT_TRUE(r.opened.empty());
  }
}

TEST(RequestSlots, ADisconnectedSenderFreesItsSlot) {
  Recorder r;
  int64_t slot = r.slots.Handle(WM_REQUEST_BEGIN, '/', 0, 77);
  ASSERT_EQ(slot, 1);
  r.slots.SenderGone(77);
  EXPECT_FALSE(r.slots.Busy(1));
  r.slots.Handle(WM_REQUEST_COMMAND, slot, RequestOpen, 77);
  EXPECT_TRUE(r.opened.empty()); // a freed slot opens nothing, not an empty window
  EXPECT_EQ(r.told, std::vector<std::string>{"Interprocエラー：不正なパラメータ"});
}

// A connection can neither write into, open nor release another's slot.
TEST(RequestSlots, ASlotAnswersOnlyTheSenderThatBeganIt) {
  struct Case {
    uint32_t msg;
    int64_t lParam;
    const char *told;
  } cases[] = {
      {WM_REQUEST_APPEND, 'x', nullptr},
      {WM_REQUEST_COMMAND, RequestOpen, "Interprocエラー：不正なパラメータ"},
      {WM_REQUEST_COMMAND, RequestRelease, nullptr},
  };
  for (const Case &c : cases) {
    Recorder r;
    ASSERT_EQ(r.slots.Handle(WM_REQUEST_BEGIN, '/', 0, 1), 1);
    r.slots.Handle(WM_REQUEST_APPEND, 1, 'a', 1);
    // Sender 2 tries to act on the slot of sender 1. Only the open is answered with an error; the
    // append and the release are dropped silently.
    r.slots.Handle(c.msg, 1, c.lParam, 2);
    EXPECT_EQ(r.slots.Text(1), "/a") << c.msg << " " << c.lParam;
    EXPECT_TRUE(r.opened.empty());
    if (c.told)
      EXPECT_EQ(r.told, std::vector<std::string>{c.told});
    else
      EXPECT_TRUE(r.told.empty());
    // The owner can still open its text, which shows that the foreign message neither changed nor
    // released the slot.
    r.slots.Handle(WM_REQUEST_COMMAND, 1, RequestOpen, 1);
    EXPECT_EQ(r.opened, std::vector<std::string>{"/a"});
  }
}

TEST(RequestSlots, OpeningASlotNobodyBeganOpensNothing) {
  Recorder r;
  for (int64_t slot = 1; slot <= TRequestSlots::SlotCount; ++slot)
    r.slots.Handle(WM_REQUEST_COMMAND, slot, RequestOpen, 9);
  EXPECT_TRUE(r.opened.empty());
  EXPECT_EQ(r.told.size(), static_cast<std::size_t>(TRequestSlots::SlotCount));
}

TEST(RequestSlots, AnOverlongTextIsRefusedNotCut) {
  Recorder r;
  int64_t slot = r.slots.Handle(WM_REQUEST_BEGIN, '/', 0);
  // The begin message already stored one byte, so MaxText - 1 appends fill the slot and the last
  // 11 find no room. The overflow is remembered, and the open fails instead of opening a shortened
  // path.
  for (std::size_t i = 0; i < TRequestSlots::MaxText + 10; ++i)
    r.slots.Handle(WM_REQUEST_APPEND, slot, 'a');
  EXPECT_EQ(r.slots.Text(1).size(), TRequestSlots::MaxText);
  r.slots.Handle(WM_REQUEST_COMMAND, slot, RequestOpen);
  EXPECT_TRUE(r.opened.empty());
  EXPECT_EQ(r.told, std::vector<std::string>{"Interprocエラー：不正なパラメータ"});
}
