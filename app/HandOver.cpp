/*
 * Turns a command line into texts and passes them, byte by byte, to the running instance. HandOver
 * connects first, retrying for a while, then gives each text to one TextSender, which asks for a
 * request slot, appends the remaining bytes, and opens and releases the slot. A text that is too
 * long is skipped, whereas a refusal or a lost connection ends the launch. Time comes from
 * THandOverClock throughout, so both waiting loops work with a clock that is not real.
 */
#include "app/HandOver.h"

#include "model/RequestSlots.h"
#include "plat/qt/InstanceChannel.h"

#include <QThread>
#include <cerrno>
#include <chrono>
#include <optional>
#include <ostream>

namespace {

constexpr int ReplyTimeoutMs = 10000;

// Lists the texts from index `from` to the end. If the second of three fails, `from` is 1 and the
// last two are named.
void ReportNotHandedOver(std::ostream &err, const std::vector<std::string> &texts, std::size_t from,
                         const char *why) {
  err << "torvel: " << why << "; not handed over:";
  for (std::size_t i = from; i < texts.size(); ++i)
    err << ' ' << texts[i];
  err << '\n';
}

bool ConnectWithRetry(plat::InstanceClient &client, const QString &path, int retryMs,
                      const THandOverClock &clock) {
  const std::int64_t start = clock.Now();
  for (;;) {
    if (client.Connect(path, 1000)) return true;
    // The time is checked after an attempt, so one attempt is made even when retryMs is 0, and the
    // last one may end past the limit.
    if (clock.Now() - start >= retryMs) return false;
    // The lock is held, so an instance is starting and will listen soon.
    clock.Pause(50);
  }
}

class TextSender {
public:
  TextSender(plat::InstanceClient &client, const THandOverClock &clock, int slotWaitMs)
      : FClient(client), FClock(clock), FSlotWaitMs(slotWaitMs) {}

  // Sends one text; returns false when the instance refused it or the
  // connection failed.
  bool Text(const std::string &text) {
    // The first byte travels with the begin request, so the text must not be empty; HandOverTexts
    // drops empty arguments. The cast keeps bytes from 0x80 up positive: 0xE3 is sent as 227.
    auto slot = Begin(static_cast<unsigned char>(text[0]));
    if (!slot || *slot == 0) return false;
    for (std::size_t i = 1; i < text.size(); ++i)
      if (!Send(WM_REQUEST_APPEND, *slot, static_cast<unsigned char>(text[i]))) return false;
    // The open request has to precede the release, since it refers to the text gathered in the
    // slot.
    return Send(WM_REQUEST_COMMAND, *slot, RequestOpen) &&
           Send(WM_REQUEST_COMMAND, *slot, RequestRelease);
  }
  bool ConnectionFailed() const { return FConnectionFailed; }

private:
  // No value means the exchange itself failed, which is remembered for the message in HandOver; an
  // answer of 0 still counts as an answer.
  std::optional<int64_t> Send(uint32_t msg, int64_t w, int64_t l) {
    auto r = FClient.Send({msg, w, l}, ReplyTimeoutMs);
    if (!r) FConnectionFailed = true;
    return r;
  }
  // A begin answered with 0 found every slot taken by other launches (a
  // first byte is never 0): they release theirs within moments, so it asks
  // again until its time is up.
  std::optional<int64_t> Begin(unsigned char firstByte) {
    const std::int64_t start = FClock.Now();
    for (;;) {
      auto slot = Send(WM_REQUEST_BEGIN, firstByte, 0);
      // Three ways out: the connection failed, a slot was given, or the time is up and the 0 goes
      // back to Text as a refusal.
      if (!slot || *slot != 0 || FClock.Now() - start >= FSlotWaitMs) return slot;
      FClock.Pause(SlotRetryMs);
    }
  }

  plat::InstanceClient &FClient;
  const THandOverClock &FClock;
  int FSlotWaitMs;
  bool FConnectionFailed = false;
};

} // namespace

std::vector<std::string> RelativeArguments(const std::vector<std::string> &args) {
  // "/" serves as a trial folder: "a.txt" becomes "/a.txt" and differs, while "/a.txt", "#" and an
  // empty argument come back unchanged.
  std::vector<std::string> relative;
  for (const std::string &a : args)
    if (AbsoluteArgument(a, "/") != a) relative.push_back(a);
  return relative;
}

std::string AbsoluteArgument(const std::string &arg, const std::string &cwd) {
  if (arg.empty() || arg == NoFileText || arg[0] == '/') return arg;
  // The separator is left out for a folder that ends in one: "/" and "a.txt" give "/a.txt". Parts
  // such as ".." are kept as typed.
  return cwd + (cwd.ends_with('/') ? "" : "/") + arg;
}

std::vector<std::string> HandOverTexts(const std::vector<std::string> &args,
                                       const std::string &cwd) {
  std::vector<std::string> texts;
  for (const std::string &a : args)
    if (!a.empty()) texts.push_back(AbsoluteArgument(a, cwd));
  // The arguments are tested, not the texts: a launch with one empty argument yields an empty
  // list, not "#".
  if (args.empty()) texts.push_back(NoFileText);
  return texts;
}

THandOverClock SteadyHandOverClock() {
  return {[] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
          },
          [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }};
}

int HandOver(const std::vector<std::string> &texts, const std::string &socketPath, int retryMs,
             std::ostream &err, const THandOverClock &clock, int slotWaitMs) {
  plat::InstanceClient client;
  if (!ConnectWithRetry(client, QString::fromStdString(socketPath), retryMs, clock)) {
    ReportNotHandedOver(err, texts, 0, "the running instance does not answer");
    return 1;
  }
  TextSender sender(client, clock, slotWaitMs);
  int status = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The instance would refuse it after all its bytes had come, answering
    // the open like any other: the launch says it here, and goes on.
    if (texts[i].size() > TRequestSlots::MaxText) {
      // Exactly MaxText bytes still pass. The absolute path is what counts, so a short relative
      // name in a deep folder can be too long.
      err << "torvel: longer than " << TRequestSlots::MaxText
          << " bytes, not handed over: " << texts[i] << '\n';
      status = 1;
      continue;
    }
    if (!sender.Text(texts[i])) {
      ReportNotHandedOver(err, texts, i,
                          sender.ConnectionFailed() ? "the running instance stopped answering"
                                                    : "the running instance refused the request");
      return 1;
    }
  }
  return status;
}
