#include "model/DocStream.h"

#include "editor/SonEditLoad.h"

#include <system_error>
#include <utility>

namespace {

// Pieces waiting for the thread at most: enough to ride out an uneven
// piece, few enough that they cost little memory.
constexpr std::size_t kWaiting = 4;

} // namespace

std::size_t TDocStream::SafeEnd(std::string_view text) {
  for (std::size_t i = text.size(); i-- > 0;) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80 && b != '\r' && b != '\0') return i + 1;
  }
  return 0;
}

TDocStream::TDocStream(TSonEditLoad &rows, std::string &&head, std::size_t expected) : FRows(rows) {
  FRows.Begin(std::move(head), expected);
  FQueue.emplace_back(); // the head, in the rows' arena
  try {
    FThread = std::thread([this] { Run(); });
  } catch (const std::system_error &) {
    FInline = true;
    FQueue.clear();
    FRows.Cut(FRows.Text().size());
  }
}

TDocStream::~TDocStream() {
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FStop = true;
    FQueue.clear();
  }
  FChanged.notify_all();
  if (FThread.joinable()) FThread.join();
}

std::string TDocStream::Buffer() {
  const std::lock_guard<std::mutex> lock(FLock);
  if (FFree.empty()) return std::string();
  std::string buffer = std::move(FFree.back());
  FFree.pop_back();
  buffer.clear();
  return buffer;
}

void TDocStream::Put(std::string &&piece) {
  if (FInline) return Take(piece, false);
  std::unique_lock<std::mutex> lock(FLock);
  FChanged.wait(lock, [&] { return FQueue.size() < kWaiting || FError || FStop; });
  if (FError) std::rethrow_exception(FError);
  FQueue.push_back(std::move(piece));
  lock.unlock();
  FChanged.notify_all();
}

void TDocStream::Finish(std::string &&last) {
  if (FInline) return Take(last, true);
  {
    std::unique_lock<std::mutex> lock(FLock);
    if (FError) std::rethrow_exception(FError);
    FQueue.push_back(std::move(last));
    FEnded = true;
  }
  FChanged.notify_all();
  FThread.join();
  if (FError) std::rethrow_exception(FError);
}

// Takes the pieces in order until the last; an empty piece first stands for
// the head, which is in the arena already.
void TDocStream::Run() {
  bool head = true;
  for (;;) {
    std::string piece;
    bool last = false;
    {
      std::unique_lock<std::mutex> lock(FLock);
      FChanged.wait(lock, [&] { return !FQueue.empty() || FStop; });
      if (FStop) return;
      piece = std::move(FQueue.front());
      FQueue.pop_front();
      last = FEnded && FQueue.empty();
    }
    FChanged.notify_all(); // room for another piece
    try {
      Take(head ? FRows.Text() : piece, last);
      head = false;
      if (last) return;
    } catch (...) {
      Fail();
      return;
    }
    piece.clear();
    const std::lock_guard<std::mutex> lock(FLock);
    FFree.push_back(std::move(piece));
  }
}

void TDocStream::Fail() {
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FError = std::current_exception();
  }
  FChanged.notify_all();
}

// Appends the piece to the arena (the head is there already) and cuts the
// rows it completes; the last piece ends the text.
void TDocStream::Take(const std::string &piece, bool last) {
  std::string &text = FRows.Text();
  if (&piece != &text) text.append(piece);
  if (last)
    FRows.End();
  else
    FRows.Cut(text.size());
}
