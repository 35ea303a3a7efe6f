#include "model/DocLoad.h"

#include "editor/SonEditLoad.h"
#include "jtext/BigBytes.h"
#include "jtext/CrLfText.h"
#include "jtext/EucToSjisPieces.h"
#include "jtext/jconvert.h"
#include "model/DocStream.h"
#include "plat/Cores.h"
#include "plat/FileIO.h"

#include <algorithm>
#include <cstring>
#include <utility>

void TLoadProgress::Reach(std::int64_t done) {
  done = std::min(done, Total());
  std::int64_t was = FDone.load();
  while (was < done && !FDone.compare_exchange_weak(was, done)) {
  }
  if (OnReach) OnReach(FDone.load());
}

TDocLoad::TDocLoad(std::string fileName, std::size_t piece)
    : FFileName(std::move(fileName)), FPiece(std::max<std::size_t>(piece, 1)) {}

TDocLoad::~TDocLoad() = default;

TLoadStep TDocLoad::Read(TLoadProgress &progress, TSonEditLoad *rows) {
  plat::FileReader file(FFileName);
  FSize = std::max<long long>(file.Size(), 0);
  progress.Start(3 * (FSize + 1));
  std::string &text = FLoaded.Text;
  // Room for a line break in three growing by a byte, and for the one byte
  // the conversion may write past the end: pages never written cost nothing.
  text.clear();
  text.reserve(static_cast<std::size_t>(FSize + FSize / 2 + 64));
  TCrLfTextBuilder builder(text);
  FStream.reset();
  FStreamed = false;
  bool settling = rows != nullptr && FReadAs == TReadAs::Detect;
  std::string piece(std::min<std::size_t>(FPiece, static_cast<std::size_t>(FSize) + 1), '\0');
  std::int64_t read = 0;
  while (std::size_t got = file.Read(piece.data(), piece.size())) {
    builder.Take(piece.data(), got);
    read += static_cast<std::int64_t>(got);
    progress.Reach(std::min(read, FSize));
    if (progress.Cancelled()) return TLoadStep::Cancelled;
    if (settling && builder.Settled()) settling = !Settle(*rows, builder);
    if (FStream) break;
  }
  piece = std::string();
  if (FStream) {
    Stream(file, builder, progress, read);
    if (progress.Cancelled()) {
      FStream.reset();
      return TLoadStep::Cancelled;
    }
    progress.Reach(FSize + 1);
    return TLoadStep::Done;
  }
  builder.End();
  FLineEnd = builder.LineEnd();

  if (FReadAs != TReadAs::Detect)
    TakeNamedCode();
  else
    FFound = DetectForEditing(text);
  if (FFound.utf8) {
    text = std::move(FFound.utf8->text);
    FLoaded.JCode = FFound.utf8->JCode;
    FLoaded.Utf8 = std::move(FFound.utf8->origin);
  }
  progress.Reach(FSize + 1);
  return progress.Cancelled() ? TLoadStep::Cancelled : TLoadStep::Done;
}

// Once the first line break is known the bytes read are the text's (but for
// its very end), and the code scan judges them as they come: a text that
// turns out EUC-JP or Shift-JIS goes to the rows from here on (true: done
// settling); one whose code is still open is scanned on with the next piece;
// any other is read whole.
bool TDocLoad::Settle(TSonEditLoad &rows, TCrLfTextBuilder &builder) {
  std::string &text = FLoaded.Text;
  FScanned += FScan.Feed(std::string_view(text).substr(FScanned), false);
  if (!FScan.Decided()) return false;
  const int code = FScan.Result();
  if (code != jcEuc && code != jcSjis) return true;
  // The bytes after the last safe end go on in the first piece.
  const std::size_t head = TDocStream::SafeEnd(text);
  std::string rest = text.substr(head);
  text.resize(head);
  FFound = TCodeDetection{};
  FFound.detected = code;
  ConvertPiece(text, false);
  if (OnFirstPage) OnFirstPage(FirstPage(text));
  FStream = std::make_unique<TDocStream>(rows, std::move(text), static_cast<std::size_t>(FSize),
                                         CuttingThreads());
  FLoaded.Text = std::move(rest);
  builder.Retarget(FLoaded.Text);
  return true;
}

// Enough rows for a window of any height: the start of the text up to an
// ASCII byte (no character is cut), past 64 KB only for a long first row.
std::string TDocLoad::FirstPage(std::string_view text) {
  constexpr std::size_t kPage = std::size_t{64} << 10;
  if (text.size() <= kPage) return std::string(text);
  const std::size_t rowEnd = TDocStream::RowEndAfter(text.substr(0, 2 * kPage), kPage);
  if (rowEnd != std::string_view::npos) return std::string(text.substr(0, rowEnd));
  return std::string(text.substr(0, TDocStream::SafeEnd(text.substr(0, kPage))));
}

// The reader's thread converts; the rest of the cores the stream may have
// cut, three at most (beyond that the reader cannot keep them busy).
unsigned TDocLoad::CuttingThreads() {
  return std::min(plat::UsableCores() - 1, 3u);
}

// EUC-JP converted to Shift-JIS in place; a lead byte at the very end of
// the text pairs with a zero, as when the whole text is converted.
void TDocLoad::ConvertPiece(std::string &piece, bool last) {
  if (FFound.detected != jcEuc) return;
  const std::size_t end = piece.size();
  if (last) piece.push_back('\0');
  piece.resize(EucToSjisInPlace(piece.data(), 0, end, 0, 1));
}

// Reads the rest of the file in pieces of a megabyte, each made CR LF text
// here and handed to the stream up to its last safe end, the bytes after it
// carried into the next.
void TDocLoad::Stream(plat::FileReader &file, TCrLfTextBuilder &builder, TLoadProgress &progress,
                      std::int64_t &read) {
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  std::string raw(std::min(FPiece, kPiece), '\0');
  std::string &piece = FLoaded.Text; // the builder's target
  std::string spare;
  while (std::size_t got = file.Read(raw.data(), raw.size())) {
    builder.Take(raw.data(), got);
    read += static_cast<std::int64_t>(got);
    progress.Reach(std::min(read, FSize));
    if (progress.Cancelled()) return;
    if (piece.size() < raw.size()) continue;
    const std::size_t end = TDocStream::SafeEnd(piece);
    if (end == 0) continue;
    spare.assign(piece, end);
    piece.resize(end);
    ConvertPiece(piece, false);
    FStream->Put(piece);
    piece.swap(spare); // the bytes after the safe end begin the next piece
  }
  builder.End();
  FLineEnd = builder.LineEnd();
  ConvertPiece(piece, true);
  FStream->Finish(piece);
  piece = std::string();
  FStream.reset();
  FStreamed = true;
}

// The code the user named: UTF-8 is read as UTF-8 whatever its bytes (what
// is no character becomes 〓, and is told); the others are what Decide and
// Convert take them as.
void TDocLoad::TakeNamedCode() {
  FFound = {};
  const auto told = [this](const std::string &t) { FFound.told.push_back(t); };
  switch (FReadAs) {
  case TReadAs::Utf8:
  case TReadAs::Utf8Bom:
    FFound.utf8 =
        ReadAsUtf8(FLoaded.Text, FReadAs == TReadAs::Utf8Bom ? jciUtf8Bom : jciUtf8, told);
    break;
  case TReadAs::Euc:
    FLoaded.JCode = jciEuc;
    break;
  case TReadAs::JisConverted:
    FLoaded.JCode = jciJis;
    break;
  default:
    FLoaded.JCode = jciSjis;
    break;
  }
}

void TDocLoad::Decide(const TCodeSettings &s, int currentRCode, const TAskFn &ask,
                      const TTellFn &tell) {
  if (tell)
    for (const std::string &t : FFound.told)
      tell(t);
  if (!FFound.utf8 && FReadAs == TReadAs::Detect) {
    const TCodeChoice choice = ChooseCode(FFound.detected, s, ask, tell);
    FLoaded.JCode = choice.JCode;
    FLoaded.Unconverted = choice.Unconverted;
  }
  FRCode = DecideRCode(FLineEnd, FLoaded.JCode, currentRCode, s);
}

TLoadStep TDocLoad::Convert(TLoadProgress &progress) {
  const std::int64_t base = FSize + 1;
  if (FLoaded.JCode == jciJis && !FLoaded.Unconverted) return ConvertJis(progress);
  if (FStreamed || FLoaded.JCode != jciEuc || FLoaded.Unconverted || FFound.utf8) {
    progress.Reach(2 * base);
    return progress.Cancelled() ? TLoadStep::Cancelled : TLoadStep::Done;
  }
  std::string &text = FLoaded.Text;
  const std::size_t size = text.size();
  text.push_back('\0'); // a lead byte at the very end writes one byte further
  const std::string_view euc(text.data(), size);
  const std::size_t chunk = FPiece * 4;
  std::size_t read = 0, written = 0;
  while (read < size) {
    const std::size_t end = EucChunkEnd(euc, read, chunk);
    written = EucToSjisInPlace(text.data(), read, end, written, ThreadsFor(end - read));
    read = end;
    progress.Reach(base + static_cast<std::int64_t>(static_cast<double>(read) /
                                                    static_cast<double>(size) * FSize));
    if (progress.Cancelled()) return TLoadStep::Cancelled;
  }
  text.resize(written);
  progress.Reach(2 * base);
  return progress.Cancelled() ? TLoadStep::Cancelled : TLoadStep::Done;
}

// JIS is rare and small (mail): converted in one piece.
TLoadStep TDocLoad::ConvertJis(TLoadProgress &progress) {
  FLoaded.Text = JisToSjis(FLoaded.Text);
  progress.Reach(2 * (FSize + 1));
  return progress.Cancelled() ? TLoadStep::Cancelled : TLoadStep::Done;
}
