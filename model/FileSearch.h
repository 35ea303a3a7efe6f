// Searching the files of a folder (and its subfolders) for a text, as the
// document window's find would find it in each of them: every file is read
// and its character code decided exactly as opening it decides (TDocLoad:
// Shift-JIS, EUC-JP, UTF-8; an undecided EUC-JP or Shift-JIS text gets the
// question's default answer, EUC-JP; JIS is searched in its Shift-JIS form),
// and its Shift-JIS text is searched by the find dialog's matcher
// (TFindMatcher) line by line, as the editor's rows hold it. Binary files are
// skipped, and so are empty files and, below the starting folder, the
// folders of the file systems the kernel makes up (/proc, /sys).
//
// The walk runs on the calling thread and hands files to worker threads;
// results come back in the order of the walk (names sorted, a folder's files
// and subfolders in name order), one report at a time, each file's as soon
// as it and every file before it are done. Everything stops soon after
// Cancel.
#pragma once

#include "model/DocCodec.h"
#include "model/FindMatcher.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A file-name filter: wildcard patterns ("*" any run, "?" any one byte)
// separated by ";" ("*.txt;*.c"), blanks around each ignored, ASCII letters
// matching either case. No pattern (an empty text, only blanks and ";")
// accepts every name.
class TNameFilter {
public:
  explicit TNameFilter(std::string_view patterns = {});
  bool Accepts(std::string_view name) const;

private:
  std::vector<std::string> FPatterns; // folded to lower case
};

struct TFileSearchQuery {
  std::string Folder;  // where the search starts
  std::string Pattern; // the search text in Shift-JIS, one line
  std::string Names;   // the file-name filter (TNameFilter)
  bool Subfolders = true;
  TFindOptions Options; // regular expression, case
  // The settings that decide a file's code as opening it does.
  TCodeSettings Codes;
  unsigned Threads = 0;  // worker threads; 0: one per usable processor
  long long MaxHits = 0; // the search stops after this many hits; 0: no limit
};

// The first hit of one line.
struct TFileHit {
  long long Line = 0; // 1-based logical line
  int Column = 0;     // byte offset of the hit in the line's Shift-JIS text
  int Length = 0;     // its bytes, within the line
  // The line's text (Shift-JIS, no line break): the whole line, or for a
  // long line the part around the hit, starting at byte TextFrom of the line.
  std::string Text;
  int TextFrom = 0;
};

// One file's outcome: its hits, or why it could not be read.
struct TFileResult {
  std::string Path;
  int JCode = jciSjis;      // the code its text was decided to be in (DocCodec's indexes)
  bool Unconverted = false; // JIS: opening shows its bytes as they are
  std::vector<TFileHit> Hits;
  std::string Error; // non-empty: the file (or folder) could not be read
};

// Counts while the search goes on; a copy of them at any moment.
struct TFileSearchCounts {
  long long FilesListed = 0; // files the walk has accepted
  long long FilesDone = 0;   // searched, skipped or failed
  long long BytesListed = 0;
  long long BytesDone = 0;
  long long Binary = 0; // files skipped as binary
  long long Failed = 0; // files and folders that could not be read
  long long Hits = 0;   // lines with a hit
  bool WalkDone = false;
};

// What a search reports. The calls come from the search's threads, never
// two at once.
struct TFileSearchEvents {
  // A file with hits, or a file or folder that could not be read, in the
  // order of the walk.
  std::function<void(TFileResult &&)> Found;
  // After each file.
  std::function<void(const TFileSearchCounts &)> Progress;
};

enum class TFileSearchEnd { Done, Cancelled, HitLimit };

class TFileSearch {
public:
  // Compiles the pattern for each worker thread: a regular expression with
  // an error raises EbmREToken here. The compiler works in space shared by
  // the process, so a search is made on the thread that runs the program's
  // other searches (the window's); Run may then go on any thread.
  explicit TFileSearch(TFileSearchQuery query);
  ~TFileSearch();
  TFileSearch(const TFileSearch &) = delete;
  TFileSearch &operator=(const TFileSearch &) = delete;

  // Searches, once, returning when done, cancelled or at the hit limit. A
  // folder that cannot be listed is reported through Found (the starting
  // folder too).
  TFileSearchEnd Run(const TFileSearchEvents &events);
  // Stops the search soon; from any thread.
  void Cancel() { FCancelled.store(true); }
  bool Cancelled() const { return FCancelled.load(); }
  TFileSearchCounts Counts() const;
  const TFileSearchQuery &Query() const { return FQuery; }

private:
  class TRun;
  TFileSearchQuery FQuery;
  std::vector<std::unique_ptr<TFindMatcher>> FMatchers; // one for each worker
  std::atomic<bool> FCancelled{false};
  struct TAtomicCounts {
    std::atomic<long long> FilesListed{0}, FilesDone{0}, BytesListed{0}, BytesDone{0}, Binary{0},
        Failed{0}, Hits{0};
    std::atomic<bool> WalkDone{false};
  } FCounts;
};

// The hits of one text in the editor's form (Shift-JIS, rows ending in CR
// and a byte or NUL and a byte, the last one in the end-of-text marker NUL
// NUL, which `text` must end with): the first hit of each line that has
// one, at most `maxHits` of them (0: no limit). The text is searched in
// stretches of about `stretch` bytes that end with a line; `stop`, when set,
// is asked between them and ends the search when it says so.
inline constexpr std::size_t kFileSearchStretch = std::size_t{4} << 20;
std::vector<TFileHit> FindLineHits(std::string_view text, TFindMatcher &matcher,
                                   long long maxHits = 0,
                                   const std::function<bool()> &stop = nullptr,
                                   std::size_t stretch = kFileSearchStretch);

// Reads one file as opening it reads it and searches it. `binary` is set
// when the file was skipped as binary. Throws what reading the file throws
// (plat::FileError).
TFileResult SearchFile(const std::string &path, TFindMatcher &matcher, const TCodeSettings &codes,
                       bool &binary, long long maxHits = 0,
                       const std::function<bool()> &stop = nullptr);
