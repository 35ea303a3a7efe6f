#include "model/FileSearch.h"

#include "model/DocLoad.h"

#include "jtext/jconvert.h"
#include "plat/CodePage.h"
#include "plat/Cores.h"
#include "plat/FileIO.h"
#include "plat/FolderEntries.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>

// ---- file names ------------------------------------------------------------------

namespace {

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Whether `name` (folded) matches the wildcard `pattern`: "*" takes any run
// of bytes, "?" any one. The last "*" seen is where a mismatch resumes.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == LowerAscii(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

} // namespace

TNameFilter::TNameFilter(std::string_view patterns) {
  while (!patterns.empty()) {
    const std::size_t semicolon = patterns.find(';');
    std::string_view one = patterns.substr(0, semicolon);
    patterns =
        semicolon == std::string_view::npos ? std::string_view() : patterns.substr(semicolon + 1);
    while (!one.empty() && IsBlank(one.front()))
      one.remove_prefix(1);
    while (!one.empty() && IsBlank(one.back()))
      one.remove_suffix(1);
    if (one.empty()) continue;
    std::string folded(one);
    std::transform(folded.begin(), folded.end(), folded.begin(), LowerAscii);
    FPatterns.push_back(std::move(folded));
  }
}

bool TNameFilter::Accepts(std::string_view name) const {
  if (FPatterns.empty()) return true;
  return std::any_of(FPatterns.begin(), FPatterns.end(),
                     [name](const std::string &p) { return WildcardMatch(p, name); });
}

// ---- the hits of one text --------------------------------------------------------

namespace {

// A line longer than this is shown only around its hit.
constexpr int kShownBytes = 400;
constexpr int kShownBefore = 120;

// Finds the next byte `c` at or after a position, remembering the last
// answer so that questions moving forward scan the text once.
class TNextByte {
public:
  TNextByte(std::string_view text, char c) : FText(text), FByte(c) {}
  std::size_t From(std::size_t from) {
    if (FFound == std::string_view::npos || FFound < from) {
      const void *hit = std::memchr(FText.data() + from, FByte, FText.size() - from);
      FFound = hit ? static_cast<std::size_t>(static_cast<const char *>(hit) - FText.data())
                   : FText.size();
    }
    return FFound;
  }

private:
  std::string_view FText;
  char FByte;
  std::size_t FFound = std::string_view::npos;
};

// The rows of a text in the editor's form: each row's text runs up to its
// first CR or NUL, which with the byte after it ends the row; the text ends
// in NUL NUL, so every row has its two terminator bytes.
class TRowWalker {
public:
  explicit TRowWalker(std::string_view text) : FCr(text, '\r'), FNul(text, '\0') { Find(); }

  std::size_t Start() const { return FStart; }
  std::size_t Stop() const { return FStop; } // where the terminator begins
  long long Line() const { return FLine; }   // 1-based
  // Moves on to the row that holds `pos` (its text or its terminator).
  void AdvanceTo(std::size_t pos) {
    while (pos >= FStop + 2) {
      FStart = FStop + 2;
      ++FLine;
      Find();
    }
  }

private:
  void Find() { FStop = std::min(FCr.From(FStart), FNul.From(FStart)); }

  TNextByte FCr, FNul;
  std::size_t FStart = 0, FStop = 0;
  long long FLine = 1;
};

// Where a window of the search may end at or after `at`: just after a CR LF
// whose CR follows a byte that is neither CR nor NUL. That CR ends a row,
// however the text before it splits into rows, since it cannot be the second
// byte of a terminator. The text's end when there is none.
std::size_t NextCut(std::string_view text, std::size_t at) {
  while (at < text.size()) {
    const void *hit = std::memchr(text.data() + at, '\n', text.size() - at);
    if (!hit) break;
    const std::size_t lf = static_cast<std::size_t>(static_cast<const char *>(hit) - text.data());
    if (lf >= 2 && text[lf - 1] == '\r' && text[lf - 2] != '\r' && text[lf - 2] != '\0')
      return lf + 1;
    at = lf + 1;
  }
  return text.size();
}

// The character boundary of a Shift-JIS `line` nearest to `at` that is not
// after it, walking from the line's start (a double-byte character is never
// cut; a lone lead byte at the end is a character by itself).
std::size_t BoundaryAtOrBefore(std::string_view line, std::size_t at) {
  std::size_t p = 0;
  while (p < at) {
    const std::size_t next =
        p + (plat::IsSjisLeadByte(static_cast<unsigned char>(line[p])) ? 2 : 1);
    if (next > at) break;
    p = next;
  }
  return p;
}

// The line as a hit shows it: whole, or the part around the hit of a long
// line, cut on character boundaries.
void ShowLine(std::string_view line, TFileHit &hit) {
  if (line.size() <= static_cast<std::size_t>(kShownBytes)) {
    hit.Text.assign(line);
    hit.TextFrom = 0;
    return;
  }
  const auto column = static_cast<std::size_t>(hit.Column);
  const std::size_t from =
      BoundaryAtOrBefore(line, column > kShownBefore ? column - kShownBefore : 0);
  const std::size_t want =
      std::max(from + kShownBytes, column + static_cast<std::size_t>(hit.Length));
  const std::size_t to =
      want >= line.size() ? line.size() : from + BoundaryAtOrBefore(line.substr(from), want - from);
  hit.Text.assign(line.substr(from, to - from));
  hit.TextFrom = static_cast<int>(from);
}

// The end of the row that starts at `start`: after its terminator (the text
// ends in NUL NUL, so every row has one).
std::size_t RowEnd(std::string_view text, std::size_t start) {
  const char *p = text.data() + start;
  const std::size_t rest = text.size() - start;
  const void *cr = std::memchr(p, '\r', rest);
  const void *nul =
      std::memchr(p, '\0', cr ? static_cast<std::size_t>(static_cast<const char *>(cr) - p) : rest);
  const char *stop = static_cast<const char *>(nul ? nul : cr);
  return stop ? std::min(text.size(), static_cast<std::size_t>(stop - text.data()) + 2)
              : text.size();
}

// The window the editor hands its find for a search from a row's start:
// the row and the row after it, and further rows while it is shorter than
// the search text; hits may start within the first row and its terminator.
std::string_view RowWindow(std::string_view text, std::size_t start, std::size_t firstEnd,
                           std::size_t patternBytes) {
  std::size_t end = firstEnd;
  for (int rows = 1; end < text.size() && (rows < 2 || end - start < patternBytes); ++rows)
    end = RowEnd(text, end);
  return text.substr(start, end - start);
}

// The first hit of the row the walker stands on, searched as the editor's
// find searches it.
std::optional<TFileHit> RowHit(std::string_view text, const TRowWalker &row,
                               TFindMatcher &matcher) {
  const std::size_t start = row.Start();
  const std::size_t firstEnd = std::min(text.size(), row.Stop() + 2);
  const std::string_view window = RowWindow(text, start, firstEnd, matcher.Text().size());
  const TFindMatch m = matcher.Find(window, 0, static_cast<int>(firstEnd - start));
  const std::size_t lineBytes = row.Stop() - start;
  if (!m.Found() || static_cast<std::size_t>(m.Pos) > lineBytes) return std::nullopt;
  TFileHit hit;
  hit.Line = row.Line();
  hit.Column = m.Pos;
  hit.Length = static_cast<int>(std::min<std::size_t>(m.Len, lineBytes - m.Pos));
  ShowLine(window.substr(0, lineBytes), hit);
  return hit;
}

// Whether every row of `text` (which ends in NUL NUL) but the last ends in
// CR LF: no NUL before the marker and every CR followed by LF. Then a row's
// start is a line head to the matcher in a window of many rows, as it is in
// the row's own window (a stray LF inside a row is one in both).
bool RowsEndInCrLf(std::string_view text) {
  const std::size_t n = text.size() - 2;
  if (std::memchr(text.data(), '\0', n)) return false;
  if (n > 0 && text[n - 1] == '\r') return false;
  const auto *t = reinterpret_cast<const unsigned char *>(text.data());
  // Sixteen bytes at a time, each beside the byte after it.
  using Bytes = unsigned char __attribute__((vector_size(16)));
  const Bytes cr = Bytes{} + '\r', lf = Bytes{} + '\n';
  Bytes bad{};
  std::size_t i = 0;
  for (; i + 17 <= n; i += 16) {
    Bytes here, next;
    std::memcpy(&here, t + i, 16);
    std::memcpy(&next, t + i + 1, 16);
    bad |= reinterpret_cast<Bytes>((here == cr) & (next != lf));
  }
  for (; i + 1 < n; ++i)
    if (t[i] == '\r' && t[i + 1] != '\n') return false;
  for (int k = 0; k < 16; ++k)
    if (bad[k]) return false;
  return true;
}

// Where the last row of a text whose rows end in CR LF starts: after its
// last CR LF.
std::size_t LastRowStart(std::string_view text) {
  std::size_t end = text.size() - 2;
  while (end >= 2) {
    const void *lf = memrchr(text.data(), '\n', end);
    if (!lf) break;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char *>(lf) - text.data());
    if (at >= 1 && text[at - 1] == '\r') return at + 1;
    end = at;
  }
  return 0;
}

// Collects hits up to a limit.
struct THits {
  std::vector<TFileHit> list;
  long long max;
  // Adds the row's hit, if it has one; false once the limit is reached.
  bool Add(std::string_view text, const TRowWalker &row, TFindMatcher &matcher) {
    if (std::optional<TFileHit> hit = RowHit(text, row, matcher)) list.push_back(std::move(*hit));
    return max <= 0 || static_cast<long long>(list.size()) < max;
  }
};

// The first hit of every row, each row searched on its own.
void RowByRowHits(std::string_view text, TFindMatcher &matcher, const std::function<bool()> &stop,
                  THits &hits) {
  TRowWalker row(text);
  for (long long k = 0;; ++k) {
    if (stop && k % 4096 == 0 && stop()) return;
    if (!hits.Add(text, row, matcher)) return;
    if (row.Stop() + 2 >= text.size()) return;
    row.AdvanceTo(row.Stop() + 2);
  }
}

} // namespace

// Where every row ends in CR LF, a window of many rows, from a row's start
// to a cut (and on over the rows the editor's window of the last row before
// the cut reaches), is searched for the first place where a hit may start;
// only the row holding it is searched as the editor searches a row, and the
// search goes on from the row after it. No hit can start before that place:
// a match in the editor's window of a row is one in the larger window too,
// and the matcher finds the leftmost one. So the rows are walked (and
// counted) only up to each hit. The last row is searched on its own: the
// end of a window of many rows is not the end of a text that is only one
// row, which "^$" tells apart.
std::vector<TFileHit> FindLineHits(std::string_view text, TFindMatcher &matcher, long long maxHits,
                                   const std::function<bool()> &stop, std::size_t stretch) {
  THits hits{{}, maxHits};
  if (text.size() < 2) return hits.list;
  if (!RowsEndInCrLf(text)) { // stray CR or NUL bytes: rows the matcher would not see
    RowByRowHits(text, matcher, stop, hits);
    return hits.list;
  }
  const std::size_t last = LastRowStart(text);
  const std::size_t reach = matcher.Text().size() + 1;
  TRowWalker row(text);
  std::size_t from = 0; // a row's start
  while (from < last) {
    if (stop && stop()) return hits.list;
    const std::size_t cut = NextCut(text, std::min(last, from + std::max<std::size_t>(stretch, 1)));
    const std::size_t end = cut >= last ? text.size() : NextCut(text, cut + reach);
    const std::string_view window = text.substr(from, end - from);
    const TFindMatch m = matcher.Find(window, 0, static_cast<int>(cut - from));
    if (!m.Found()) {
      from = cut;
      continue;
    }
    row.AdvanceTo(from + static_cast<std::size_t>(m.Pos));
    if (row.Start() >= last) break;
    if (!hits.Add(text, row, matcher)) return hits.list;
    from = row.Stop() + 2;
  }
  row.AdvanceTo(last);
  hits.Add(text, row, matcher);
  return hits.list;
}

TFileResult SearchFile(const std::string &path, TFindMatcher &matcher, const TCodeSettings &codes,
                       bool &binary, long long maxHits, const std::function<bool()> &stop) {
  binary = false;
  TFileResult result;
  result.Path = path;
  TDocLoad load(path);
  TLoadProgress progress;
  if (stop)
    progress.OnReach = [&](std::int64_t) {
      if (stop()) progress.Cancel();
    };
  if (load.Read(progress) == TLoadStep::Cancelled) return result;
  // No question is asked: an undecided text gets the question's default.
  load.Decide(codes, rciCrLf, nullptr, nullptr);
  if (load.Convert(progress) == TLoadStep::Cancelled) return result;
  TLoadedText &loaded = load.Loaded();
  result.JCode = loaded.JCode;
  result.Unconverted = loaded.Unconverted;
  std::string text = std::move(loaded.Text);
  if (loaded.Unconverted) { // binary or JIS
    const int code = DetectJCode(text);
    if (code == jcBinary) {
      binary = true;
      return result;
    }
    text = RecodeTextFrom(text, code, jcSjis);
  }
  text.append("\0\0", 2); // the end-of-text marker of the editor's last row
  result.Hits = FindLineHits(text, matcher, maxHits, stop);
  return result;
}

// ---- the walk and the workers ------------------------------------------------------

namespace {

// Files of this size or more are read one at a time: each is held whole in
// memory while it is searched (and its reading uses several threads).
constexpr long long kLargeFile = 16ll << 20;
// Files handed out that no worker has taken yet, at most.
constexpr std::size_t kQueued = 4096;

struct TQueuedFile {
  std::size_t index;
  std::string path;
  long long size;
};

} // namespace

class TFileSearch::TRun {
public:
  TRun(TFileSearch &owner, const TFileSearchEvents &events)
      : FOwner(owner), FQuery(owner.FQuery), FEvents(events), FNames(FQuery.Names) {}

  TFileSearchEnd Go() {
    std::exception_ptr failure;
    try {
      Walk(plat::WithSlash(FQuery.Folder), true);
    } catch (...) { // out of memory: the workers still have to be ended
      failure = std::current_exception();
      FOwner.Cancel();
    }
    {
      std::lock_guard<std::mutex> lock(FQueueLock);
      FWalkDone = true;
    }
    FOwner.FCounts.WalkDone.store(true);
    FQueueChanged.notify_all();
    for (std::thread &t : FWorkers)
      t.join();
    if (failure) std::rethrow_exception(failure);
    if (FWorkerFailure) std::rethrow_exception(FWorkerFailure);
    if (FHitLimit) return TFileSearchEnd::HitLimit;
    return FOwner.Cancelled() ? TFileSearchEnd::Cancelled : TFileSearchEnd::Done;
  }

private:
  bool Stopping() const { return FOwner.Cancelled() || FHitLimit.load(); }

  // Lists `folder` (with its trailing "/"): its files in name order, then
  // each subfolder in turn, so results come folder by folder.
  void Walk(const std::string &folder, bool top) {
    if (Stopping()) return;
    std::vector<plat::TFolderEntry> entries;
    if (const int err = plat::ListFolderEntries(folder, entries)) {
      TFileResult failed;
      failed.Path = top ? plat::WithoutSlash(folder) : folder;
      failed.Error = plat::FileError(folder, err).Reason();
      FOwner.FCounts.Failed.fetch_add(1);
      Deliver(NextIndex(), std::move(failed));
      if (entries.empty()) return;
    }
    // An empty file has nothing to find.
    for (const plat::TFolderEntry &e : entries)
      if (e.kind == plat::TEntryKind::File && e.size > 0 && FNames.Accepts(e.name))
        Hand(folder + e.name, e.size);
    if (!FQuery.Subfolders) return;
    for (const plat::TFolderEntry &e : entries) {
      if (e.kind != plat::TEntryKind::Folder) continue;
      const std::string sub = folder + e.name + "/";
      if (!plat::OnKernelFileSystem(sub)) Walk(sub, false);
    }
  }

  std::size_t NextIndex() {
    std::lock_guard<std::mutex> lock(FQueueLock);
    return FIndexes++;
  }

  void Hand(std::string path, long long size) {
    std::unique_lock<std::mutex> lock(FQueueLock);
    FQueueChanged.wait(lock, [&] { return FQueue.size() < kQueued || Stopping(); });
    if (Stopping()) return;
    FQueue.push_back({FIndexes++, std::move(path), size});
    FOwner.FCounts.FilesListed.fetch_add(1);
    FOwner.FCounts.BytesListed.fetch_add(size);
    const bool needWorker = FIdle == 0 && FWorkers.size() < FOwner.FMatchers.size();
    lock.unlock();
    FQueueChanged.notify_all();
    if (needWorker) AddWorker();
  }

  // A worker starts when a file waits and none is idle, up to the number
  // of threads wanted: a small folder costs no more threads than files.
  void AddWorker() {
    try {
      TFindMatcher &matcher = *FOwner.FMatchers[FWorkers.size()];
      FWorkers.emplace_back([this, &matcher] { Work(matcher); });
    } catch (...) { // no thread to be had: the workers there are do the work
      if (FWorkers.empty()) throw;
    }
  }

  std::optional<TQueuedFile> Take() {
    std::unique_lock<std::mutex> lock(FQueueLock);
    ++FIdle;
    FQueueChanged.wait(lock, [&] { return !FQueue.empty() || FWalkDone || Stopping(); });
    --FIdle;
    if (FQueue.empty() || Stopping()) return std::nullopt;
    TQueuedFile file = std::move(FQueue.front());
    FQueue.pop_front();
    lock.unlock();
    FQueueChanged.notify_all();
    return file;
  }

  // A worker's loop. Nothing may leave a thread: what a report raises (or
  // memory running out) stops the search and is raised again by Go.
  void Work(TFindMatcher &matcher) {
    try {
      while (std::optional<TQueuedFile> file = Take()) {
        TFileResult result = Search(*file, matcher);
        FOwner.FCounts.FilesDone.fetch_add(1);
        FOwner.FCounts.BytesDone.fetch_add(file->size);
        Deliver(file->index, std::move(result));
      }
    } catch (...) {
      std::lock_guard<std::mutex> lock(FQueueLock);
      if (!FWorkerFailure) FWorkerFailure = std::current_exception();
      FOwner.Cancel();
    }
    FQueueChanged.notify_all(); // the walk may wait for room that a stop will not make
  }

  TFileResult Search(const TQueuedFile &file, TFindMatcher &matcher) {
    const auto stop = [this] { return Stopping(); };
    std::unique_lock<std::mutex> large(FLargeFiles, std::defer_lock);
    if (file.size >= kLargeFile) large.lock();
    try {
      bool binary = false;
      TFileResult result =
          SearchFile(file.path, matcher, FQuery.Codes, binary, FQuery.MaxHits, stop);
      if (binary) FOwner.FCounts.Binary.fetch_add(1);
      return result;
    } catch (const std::exception &e) {
      TFileResult failed;
      failed.Path = file.path;
      failed.Error =
          dynamic_cast<const std::bad_alloc *>(&e) ? "メモリが足りません" : plat::FailureReason(e);
      FOwner.FCounts.Failed.fetch_add(1);
      return failed;
    }
  }

  // Reports the results in the walk's order: a result waits until every
  // one before it has come. The hits beyond the limit are dropped and the
  // search stops there.
  void Deliver(std::size_t index, TFileResult &&result) {
    std::lock_guard<std::mutex> lock(FDeliverLock);
    FWaiting.emplace(index, std::move(result));
    while (!FWaiting.empty() && FWaiting.begin()->first == FDelivered) {
      TFileResult next = std::move(FWaiting.begin()->second);
      FWaiting.erase(FWaiting.begin());
      ++FDelivered;
      if (Stopping()) continue;
      Report(std::move(next));
    }
    if (FEvents.Progress) FEvents.Progress(FOwner.Counts());
  }

  void Report(TFileResult &&result) {
    if (FQuery.MaxHits > 0) {
      const long long room = FQuery.MaxHits - FOwner.FCounts.Hits.load();
      if (static_cast<long long>(result.Hits.size()) >= room) {
        result.Hits.resize(static_cast<std::size_t>(std::max(0ll, room)));
        FHitLimit.store(true);
        FQueueChanged.notify_all();
      }
    }
    FOwner.FCounts.Hits.fetch_add(static_cast<long long>(result.Hits.size()));
    if ((!result.Hits.empty() || !result.Error.empty()) && FEvents.Found)
      FEvents.Found(std::move(result));
  }

  TFileSearch &FOwner;
  const TFileSearchQuery &FQuery;
  const TFileSearchEvents &FEvents;
  TNameFilter FNames;

  std::mutex FQueueLock;
  std::condition_variable FQueueChanged;
  std::deque<TQueuedFile> FQueue;
  std::size_t FIndexes = 0;
  bool FWalkDone = false;
  std::exception_ptr FWorkerFailure;
  unsigned FIdle = 0;                // workers waiting for a file
  std::vector<std::thread> FWorkers; // started by the walk, one for each matcher at most

  std::mutex FLargeFiles;
  std::mutex FDeliverLock;
  std::map<std::size_t, TFileResult> FWaiting;
  std::size_t FDelivered = 0;
  std::atomic<bool> FHitLimit{false};
};

TFileSearch::TFileSearch(TFileSearchQuery query) : FQuery(std::move(query)) {
  const unsigned threads = std::max(1u, FQuery.Threads ? FQuery.Threads : plat::UsableCores());
  for (unsigned k = 0; k < threads; ++k) {
    FMatchers.push_back(std::make_unique<TFindMatcher>());
    FMatchers.back()->Prepare(FQuery.Pattern, FQuery.Options); // a pattern error raises here
  }
}

TFileSearch::~TFileSearch() = default;

TFileSearchEnd TFileSearch::Run(const TFileSearchEvents &events) {
  TRun run(*this, events);
  return run.Go();
}

TFileSearchCounts TFileSearch::Counts() const {
  TFileSearchCounts c;
  c.FilesListed = FCounts.FilesListed.load();
  c.FilesDone = FCounts.FilesDone.load();
  c.BytesListed = FCounts.BytesListed.load();
  c.BytesDone = FCounts.BytesDone.load();
  c.Binary = FCounts.Binary.load();
  c.Failed = FCounts.Failed.load();
  c.Hits = FCounts.Hits.load();
  c.WalkDone = FCounts.WalkDone.load();
  return c;
}
