// The second half of a file loading as it is read: the document's text
// (Shift-JIS, CR LF) is appended to the rows' arena piece by piece by the
// reading thread, which reads, makes CR LF and converts the next pieces
// meanwhile, and cut into rows (TSonEditLoad) by a few threads of the
// stream's own, a stretch of about a megabyte each; the stretches' rows join
// the engine in order as they are done.
//
// The reader hands over the text read so far (the head, which becomes the
// arena), then each further piece, then the last. Every piece but the last
// ends where the conversion of the whole text from EUC-JP starts a character
// afresh and a final run of CR and NUL bytes cannot reach back: after an
// ASCII byte other than CR and NUL (SafeEnd). A stretch ends where a row
// surely ends: two bytes after a CR or NUL byte that follows another byte
// (RowEndAfter), so each is cut as the whole text would be.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <map>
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
  // The first place at or after `from` where a row of `text` ends for sure:
  // two bytes after a CR or NUL byte whose byte before is neither (npos when
  // the text holds none yet). A row that holds that byte either starts at
  // it or started before, and its first CR or NUL byte is then that one.
  static std::size_t RowEndAfter(std::string_view text, std::size_t from);

  // `head` is reserved for the whole text, about `expected` bytes: it moves
  // into the rows. `threads` cut (0: none, the pieces are cut as they are
  // handed over, on the reader's thread; so too where no thread is to be
  // had).
  TDocStream(TSonEditLoad &rows, std::string &&head, std::size_t expected, unsigned threads);
  // Stops the threads (what they have not cut is dropped) and waits for them.
  ~TDocStream();
  TDocStream(const TDocStream &) = delete;
  TDocStream &operator=(const TDocStream &) = delete;

  // The next piece, ending at a SafeEnd. Rethrows what stopped a thread (no
  // memory for the rows, say).
  void Put(std::string_view piece);
  // The rest of the text: waits for the threads, then ends the rows here.
  void Finish(std::string_view last);

private:
  struct Stretch {
    std::size_t index, from, to;
  };
  void Start(unsigned threads);
  void Hand();
  void Work();
  void Join(std::size_t index, std::vector<std::size_t> &&ends);
  void Stop();
  void Rethrow();

  TSonEditLoad &FRows;
  std::size_t FHanded = 0; // where the next stretch starts
  std::size_t FScan = 0;   // where to look on for the next stretch's end
  std::size_t FCount = 0;  // stretches handed out
  std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<Stretch> FQueue;                            // stretches to cut
  std::map<std::size_t, std::vector<std::size_t>> FDone; // cut, waiting for those before
  std::size_t FJoined = 0;                               // stretches whose rows joined
  bool FJoining = false;                                 // a thread joins rows
  bool FStop = false;
  std::exception_ptr FError; // what stopped a thread
  std::vector<std::thread> FThreads;
  std::thread FMeasuring; // the metrics' width bounds, for a large text
};
