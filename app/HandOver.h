// A later launch: hands its command line to the running instance and ends.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The arguments that name a file relative to the working folder.
std::vector<std::string> RelativeArguments(const std::vector<std::string> &args);

// A command-line argument as a document window gets it: a relative path made
// absolute against `cwd`; empty, "#" and absolute arguments as they are.
std::string AbsoluteArgument(const std::string &arg, const std::string &cwd);

// The texts a launch hands over: each non-empty argument, made absolute
// against `cwd` (the running instance has another working folder), except
// the "#" that stands for a new empty document; "#" alone without arguments.
std::vector<std::string> HandOverTexts(const std::vector<std::string> &args,
                                       const std::string &cwd);

// The launch's time: milliseconds of a steady clock, and a pause. Tests give
// a clock of their own that moves on when paused.
struct THandOverClock {
  std::function<std::int64_t()> Now;
  std::function<void(int ms)> Pause;
};
THandOverClock SteadyHandOverClock();

// How long a launch waits for a free request slot, asking again every
// SlotRetryMs: longer than the running instance takes to drop a connection
// that holds slots and has gone silent.
inline constexpr int HandOverSlotWaitMs = 15000;
inline constexpr int SlotRetryMs = 100;

// Connects to the running instance at `socketPath`, retrying for up to
// `retryMs` while it is still starting, and sends every text with the three
// requests. When every request slot is busy (other launches are handing
// over), it asks again for up to `slotWaitMs`. Returns the exit status of
// the launch: 0 when every text was accepted; 1 when the instance could not
// be reached or refused a text, or a text was too long for a request slot
// (the others are still sent), with a message on `err` naming what was not
// handed over.
int HandOver(const std::vector<std::string> &texts, const std::string &socketPath, int retryMs,
             std::ostream &err, const THandOverClock &clock = SteadyHandOverClock(),
             int slotWaitMs = HandOverSlotWaitMs);
