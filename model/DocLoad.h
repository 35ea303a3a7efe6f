// Opening a document in steps that another thread can run: the file is read
// in large pieces into one text buffer (its line breaks made CR LF on the
// way), its character code is detected, the questions about it are asked
// between the steps (on the thread that may ask), and EUC-JP is converted to
// Shift-JIS in place, chunk by chunk. The bytes of the file and the text are
// never both whole in memory: the buffer is sized from the file and a piece
// is all there is besides. Every step can be cancelled between pieces and
// reports how far it got.
#pragma once

#include "jtext/Utf8Exact.h"
#include "jtext/Utf8Text.h"
#include "model/DocCodec.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// How far one load got, and whether it is to stop: written by the loading
// thread, read and cancelled by the window that shows it.
class TLoadProgress {
public:
  void Cancel() { FCancelled.store(true); }
  bool Cancelled() const { return FCancelled.load(); }
  std::int64_t Done() const { return FDone.load(); }
  std::int64_t Total() const { return FTotal.load(); }

  void Start(std::int64_t total) { FTotal.store(total); }
  // Moves the count forward to `done` (never back, never past the total).
  void Reach(std::int64_t done);
  void Finish() { Reach(Total()); }

  // Called on the loading thread at every report, with the count reached
  // (set before the load starts; for observing and for cancelling at a
  // chosen point).
  std::function<void(std::int64_t done)> OnReach;

private:
  std::atomic<bool> FCancelled{false};
  std::atomic<std::int64_t> FDone{0};
  std::atomic<std::int64_t> FTotal{1};
};

enum class TLoadStep { Done, Cancelled };

class TCrLfTextBuilder;
class TDocStream;
namespace plat {
class FileReader;
}
class TSonEditLoad;

// How a file's character code is found: judged from its bytes, with the
// questions and warnings of opening (the default), or named by the user
// (reopening in a chosen code). A named code asks and warns nothing, but
// characters it cannot hold are still told; JIS is then converted to
// Shift-JIS (and saved as JIS again), where a judged JIS text is shown as it
// is.
enum class TReadAs { Detect, Sjis, Euc, JisConverted, Utf8, Utf8Bom };

class TDocLoad {
public:
  static constexpr std::size_t DefaultPiece = std::size_t{8} << 20;

  explicit TDocLoad(std::string fileName, std::size_t piece = DefaultPiece);
  ~TDocLoad();
  TDocLoad(const TDocLoad &) = delete;
  TDocLoad &operator=(const TDocLoad &) = delete;

  // Before Read: the code to read the file in.
  void ReadAs(TReadAs as) { FReadAs = as; }

  // Step 1, on any thread: reads the file and detects its character code;
  // UTF-8 is converted at once, in the text's own buffer (the survey that
  // tells it is UTF-8 is most of the work). Throws when the file cannot be
  // opened or read (plat::FileError) or memory runs out. Given `rows`, a
  // text whose code its first bytes settle, with nothing to ask (EUC-JP or
  // Shift-JIS), is converted and cut into those rows as it is read, piece
  // by piece while the piece is fresh in the cache, and is whole once Read
  // is done (Streamed); any other is read whole, as without them, and so is
  // an EUC-JP text with JIS X 0212 characters CP932 lacks (their codes are
  // chosen from the whole text: such a stream stops and the file is read
  // again).
  TLoadStep Read(TLoadProgress &progress, TSonEditLoad *rows = nullptr);
  // Called on Read's thread, before the rest of a streamed text is read,
  // with its first rows converted (64 KB or so, through an ASCII byte).
  std::function<void(std::string page)> OnFirstPage;
  // Whether Read gave the text to its rows already, converted.
  bool Streamed() const { return FStreamed; }
  // Step 2, where questions may be asked: says what the detection wants
  // told, asks what it cannot decide, and fixes the JCode and RCode indexes
  // (RCode from the file's first line break and `currentRCode`).
  void Decide(const TCodeSettings &s, int currentRCode, const TAskFn &ask, const TTellFn &tell);
  // Step 3, on any thread: converts EUC-JP to Shift-JIS in place, its
  // JIS X 0212 characters that CP932 lacks taking codes of the table.
  TLoadStep Convert(TLoadProgress &progress);

  // The outcome: the text for editing with its JCode, `unconverted` and
  // UTF-8 origin; the text may be moved out.
  TLoadedText &Loaded() { return FLoaded; }
  // The file's first line break (leNone ... leLf) and the RCode index decided.
  int LineEnd() const { return FLineEnd; }
  int RCode() const { return FRCode; }
  const std::string &FileName() const { return FFileName; }

private:
  // How reading a text as UTF-8 ended: no UTF-8 (the text as it was), kept
  // (converted), or the file is to be read again (the one pass wrote over
  // bytes it cannot give back), then taken as it is or surveyed first.
  enum class TUtf8Keep { No, Kept, ReadAgain, ReadAgainAndSurvey };
  bool ReadBytes(plat::FileReader &file, TLoadProgress &progress, TSonEditLoad *rows);
  TUtf8Keep KeepUtf8InPlace(TLoadProgress &progress, bool surveyFirst);
  TUtf8Keep KeepUtf8InOnePass(TLoadProgress &progress);
  void Kept(TUtf8Pairs pairs, TUdcTable table, long lost, const TTextPlace &firstLost, bool bom);
  void TakeNamedCode();
  TLoadStep ConvertJis(TLoadProgress &progress);

  std::string FFileName;
  std::size_t FPiece;
  TReadAs FReadAs = TReadAs::Detect;
  std::int64_t FSize = 0;
  bool Settle(TSonEditLoad &rows, TCrLfTextBuilder &builder);
  void ConvertPiece(std::string &piece, bool last);
  bool TakesTable(std::string_view piece);
  static unsigned CuttingThreads();
  static std::string FirstPage(std::string_view text);
  void Stream(plat::FileReader &file, TCrLfTextBuilder &builder, TLoadProgress &progress,
              std::int64_t &read);

  bool FUtf8 = false;             // read as UTF-8 (and converted)
  int FDetected = 0;              // the code detected otherwise
  std::vector<std::string> FTold; // what Decide tells
  TLoadedText FLoaded;
  // Reading into rows: the code scan while the code is not settled, and
  // the rows' side once it is.
  TTextCodeScan FScan;
  std::size_t FScanned = 0;
  std::unique_ptr<TDocStream> FStream;
  bool FStreamed = false;
  bool FNeedsTable = false; // the stream met a character that takes a table code
  int FLineEnd = 0;
  int FRCode = 0;
};
