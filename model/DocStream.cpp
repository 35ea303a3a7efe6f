#include "model/DocStream.h"

#include "editor/SonEditLoad.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

// The stretch one thread cuts at a time: long enough that handing it over
// costs nothing beside it, short enough to share a file of a few megabytes.
constexpr std::size_t kStretch = std::size_t{1} << 20;
// From this size on, the bounds on the width of each byte are measured
// while the text is cut (a tenth of a second once per font and process):
// the stretches cut after that measure few rows.
constexpr std::size_t kMeasureBoundsFrom = std::size_t{256} << 20;

bool RowStop(char c) {
  return c == '\r' || c == '\0';
}

} // namespace

std::size_t TDocStream::SafeEnd(std::string_view text) {
  for (std::size_t i = text.size(); i-- > 0;) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80 && b != '\r' && b != '\0') return i + 1;
  }
  return 0;
}

std::size_t TDocStream::RowEndAfter(std::string_view text, std::size_t from) {
  for (std::size_t q = std::max<std::size_t>(from, 1); q + 2 <= text.size(); ++q) {
    const std::size_t cr = text.find_first_of(std::string_view("\r\0", 2), q);
    if (cr == std::string_view::npos || cr + 2 > text.size()) break;
    if (!RowStop(text[cr - 1])) return cr + 2;
    q = cr;
  }
  return std::string_view::npos;
}

TDocStream::TDocStream(TSonEditLoad &rows, std::string &&head, std::size_t expected,
                       unsigned threads)
    : FRows(rows) {
  FRows.Begin(std::move(head), expected);
  // A text that starts with a NUL byte is an empty text: its end says so.
  if (!FRows.Text().empty() && FRows.Text()[0] != '\0') Start(threads);
  if (!FThreads.empty() && expected >= kMeasureBoundsFrom) {
    try {
      FMeasuring = std::thread([this] {
        try {
          FRows.MeasureBounds();
        } catch (...) {
          // Without them every row is measured: slower, the same rows.
        }
      });
    } catch (const std::system_error &) {
    }
  }
  Hand();
}

void TDocStream::Start(unsigned threads) {
  try {
    for (unsigned k = 0; k < threads; ++k)
      FThreads.emplace_back([this] { Work(); });
  } catch (const std::system_error &) {
    // The threads started cut; with none the reader's thread does.
  }
}

TDocStream::~TDocStream() {
  Stop();
}

void TDocStream::Stop() {
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FStop = true;
    FQueue.clear();
  }
  FChanged.notify_all();
  for (std::thread &t : FThreads)
    if (t.joinable()) t.join();
  FThreads.clear();
  if (FMeasuring.joinable()) FMeasuring.join();
}

void TDocStream::Rethrow() {
  const std::lock_guard<std::mutex> lock(FLock);
  if (FError) std::rethrow_exception(FError);
}

void TDocStream::Put(std::string_view piece) {
  std::string &text = FRows.Text();
  if (text.capacity() - text.size() < piece.size()) {
    // The arena moves as it grows: nobody may read it meanwhile.
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.wait(lock, [&] { return FJoined == FCount || FError; });
  }
  Rethrow();
  text.append(piece);
  Hand();
}

// Hands out the stretches the text holds whole, a stretch's end past a
// megabyte into it; with no thread, cuts what the text holds.
void TDocStream::Hand() {
  const std::string &text = FRows.Text();
  if (FThreads.empty()) {
    FRows.Cut(text.size());
    return;
  }
  std::vector<Stretch> fresh;
  while (text.size() - FHanded > kStretch) {
    const std::size_t from = std::max(FScan, FHanded + kStretch);
    const std::size_t end = RowEndAfter(text, from);
    if (end == std::string_view::npos) {
      FScan = std::max(from, text.size() - 1);
      break;
    }
    fresh.push_back({FCount++, FHanded, end});
    FHanded = FScan = end;
  }
  if (fresh.empty()) return;
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FQueue.insert(FQueue.end(), fresh.begin(), fresh.end());
  }
  FChanged.notify_all();
}

void TDocStream::Finish(std::string_view last) {
  Put(last);
  {
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.wait(lock, [&] { return FJoined == FCount || FError; });
  }
  Rethrow();
  Stop();
  FRows.End(); // cuts what no stretch held
}

void TDocStream::Work() {
  for (;;) {
    Stretch s{};
    {
      std::unique_lock<std::mutex> lock(FLock);
      FChanged.wait(lock, [&] { return !FQueue.empty() || FStop; });
      if (FStop) return;
      s = FQueue.front();
      FQueue.pop_front();
    }
    try {
      std::vector<std::size_t> ends;
      FRows.CutRange(s.from, s.to, ends);
      Join(s.index, std::move(ends));
    } catch (...) {
      {
        const std::lock_guard<std::mutex> lock(FLock);
        if (!FError) FError = std::current_exception();
        FStop = true;
      }
      FChanged.notify_all();
      return;
    }
  }
}

// The rows of stretch `index` join the engine once those of every stretch
// before it have: whichever thread finds the next ones done joins them, one
// thread at a time, outside the lock.
void TDocStream::Join(std::size_t index, std::vector<std::size_t> &&ends) {
  std::unique_lock<std::mutex> lock(FLock);
  FDone.emplace(index, std::move(ends));
  if (FJoining) return;
  FJoining = true;
  while (!FDone.empty() && FDone.begin()->first == FJoined && !FStop) {
    auto next = FDone.extract(FDone.begin());
    lock.unlock();
    try {
      FRows.Take(next.mapped());
    } catch (...) {
      lock.lock();
      FJoining = false;
      throw;
    }
    lock.lock();
    ++FJoined;
  }
  FJoining = false;
  lock.unlock();
  FChanged.notify_all();
}
