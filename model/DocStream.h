// The second half of a file loading as it is read: on a thread of its own,
// the document's text (Shift-JIS, CR LF) is cut into the rows of an engine
// (TSonEditLoad), piece by piece, while the reading thread reads, makes CR
// LF and converts the next pieces. Two threads at most, each with about half
// of the work.
//
// The reader hands over the text read so far (the head, which becomes the
// rows' arena), then each further piece, then the last. Every piece but the
// last ends where the conversion of the whole text from EUC-JP starts a
// character afresh and a final run of CR and NUL bytes cannot reach back:
// after an ASCII byte other than CR and NUL (SafeEnd). At most a few pieces
// wait at a time; the reader waits for the thread to catch up (no busy
// wait).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class TSonEditLoad;

class TDocStream {
public:
  // The length of the start of `text` that may be handed over as a piece:
  // through its last ASCII byte other than CR and NUL (0: none).
  static std::size_t SafeEnd(std::string_view text);

  // `head` is reserved for the whole text, about `expected` bytes: it moves
  // into the rows. Where no thread is to be had, the pieces are cut as they
  // are handed over, on the reader's thread.
  TDocStream(TSonEditLoad &rows, std::string &&head, std::size_t expected);
  // Stops the thread (what it has not cut is dropped) and waits for it.
  ~TDocStream();
  TDocStream(const TDocStream &) = delete;
  TDocStream &operator=(const TDocStream &) = delete;

  // An empty buffer for the next piece (one the thread is done with, when
  // there is one).
  std::string Buffer();
  // The next piece, ending at a SafeEnd; waits while enough pieces wait.
  // Rethrows what stopped the thread (no memory for the rows, say).
  void Put(std::string &&piece);
  // The rest of the text: waits for the thread, then ends the rows here.
  void Finish(std::string &&last);

private:
  void Run();
  void Take(const std::string &piece, bool last);
  void Fail();

  TSonEditLoad &FRows;
  std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<std::string> FQueue; // pieces to convert and cut, in order
  std::vector<std::string> FFree; // buffers done with, for the next pieces
  bool FStop = false;             // no more pieces: the thread ends
  bool FEnded = false;            // the reader handed over the end
  std::exception_ptr FError;      // what stopped the thread
  bool FInline = false;           // no thread: the reader's thread cuts
  std::thread FThread;
};
