#include "model/DocLoad.h"

#include "editor/SonEditLoad.h"
#include "jtext/BigBytes.h"
#include "jtext/CrLfText.h"
#include "jtext/EucThreeByte.h"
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
  FTold.clear();
  FLoaded.Utf8 = TUtf8Origin();
  const bool wholeAgain = ReadBytes(file, progress, FReadAs == TReadAs::Detect ? rows : nullptr);
  if (progress.Cancelled()) return TLoadStep::Cancelled;
  if (FStreamed) {
    progress.Reach(FSize + 1);
    return progress.Cancelled() ? TLoadStep::Cancelled : TLoadStep::Done;
  }
  if (wholeAgain) {
    // An EUC-JP text with JIS X 0212 characters CP932 lacks gives them codes
    // of its table, chosen from the whole text.
    file.Rewind();
    ReadBytes(file, progress, nullptr);
    if (progress.Cancelled()) return TLoadStep::Cancelled;
  }
  if (FReadAs != TReadAs::Detect) {
    TakeNamedCode();
    progress.Reach(FSize + 1);
    return progress.Cancelled() ? TLoadStep::Cancelled : TLoadStep::Done;
  }
  TUtf8Keep kept = KeepUtf8InPlace(progress, false);
  if (kept == TUtf8Keep::ReadAgain || kept == TUtf8Keep::ReadAgainAndSurvey) {
    // The one pass wrote over bytes it cannot give back: the file is read
    // again, and taken as it is or surveyed first.
    file.Rewind();
    ReadBytes(file, progress, nullptr);
    if (progress.Cancelled()) return TLoadStep::Cancelled;
    if (kept == TUtf8Keep::ReadAgainAndSurvey) kept = KeepUtf8InPlace(progress, true);
  }
  if (progress.Cancelled()) return TLoadStep::Cancelled;
  FUtf8 = kept == TUtf8Keep::Kept;
  if (!FUtf8) FDetected = DetectJCode(FLoaded.Text);
  progress.Reach(FSize + 1);
  return progress.Cancelled() ? TLoadStep::Cancelled : TLoadStep::Done;
}

// Reads the file's text (CR LF) into FLoaded.Text, or, given `rows`, into
// them once its code settles (Settle, Stream). True when a stream stopped
// because the text needs the whole-text path after all.
bool TDocLoad::ReadBytes(plat::FileReader &file, TLoadProgress &progress, TSonEditLoad *rows) {
  std::string &text = FLoaded.Text;
  // Room for a line break in three growing by a byte, and for the one byte
  // the conversion may write past the end: pages never written cost nothing.
  text.clear();
  text.reserve(static_cast<std::size_t>(FSize + FSize / 2 + 64));
  TCrLfTextBuilder builder(text);
  FStream.reset();
  FStreamed = false;
  FNeedsTable = false;
  FScan = TTextCodeScan();
  FScanned = 0;
  bool settling = rows != nullptr;
  std::string piece(std::min<std::size_t>(FPiece, static_cast<std::size_t>(FSize) + 1), '\0');
  std::int64_t read = 0;
  while (std::size_t got = file.Read(piece.data(), piece.size())) {
    builder.Take(piece.data(), got);
    read += static_cast<std::int64_t>(got);
    progress.Reach(std::min(read, FSize));
    if (progress.Cancelled()) return false;
    if (settling && builder.Settled()) settling = !Settle(*rows, builder);
    if (FStream) break;
  }
  piece = std::string();
  if (FStream) {
    Stream(file, builder, progress, read);
    if (progress.Cancelled() || FNeedsTable) FStream.reset();
    return FNeedsTable;
  }
  builder.End();
  FLineEnd = builder.LineEnd();
  return false;
}

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

} // namespace

// A UTF-8 text becomes the document's text in its own buffer, chunk by
// chunk: where the process has several cores, a survey on all of them first
// (well-formed? which characters take codes?), then the conversion; on one,
// both in one pass (unless `surveyFirst`).
TDocLoad::TUtf8Keep TDocLoad::KeepUtf8InPlace(TLoadProgress &progress, bool surveyFirst) {
  std::string &text = FLoaded.Text;
  const bool bom = text.starts_with(kBom);
  const std::size_t from = bom ? kBom.size() : 0;
  const std::string_view body = std::string_view(text).substr(from);
  const unsigned threads = ThreadsFor(body.size());
  // With the byte-order mark the text is UTF-8 whatever follows: it is
  // surveyed first, so that its bytes stay as they are if it is not
  // well-formed.
  if (threads <= 1 && !bom && !surveyFirst) return KeepUtf8InOnePass(progress);
  TUtf8Survey survey = SurveyUtf8(body, threads);
  if (!bom && !(survey.wellFormed && survey.multiByte)) return TUtf8Keep::No;
  if (!survey.wellFormed) {
    // After the mark, bytes that are no UTF-8: each becomes the placeholder.
    TUtf8Kept kept = KeepUtf8(text, 1);
    text = std::move(kept.text);
    Kept(std::move(kept.pairs), std::move(kept.table), kept.lost, kept.firstLost, true);
    return TUtf8Keep::Kept;
  }
  const TTextPlace firstLost = survey.lost > 0 ? PlaceOf(body, survey.firstLost) : TTextPlace{};
  std::size_t read = from, written = 0;
  while (read < text.size()) {
    const std::size_t end = EucChunkEnd(text, read, 4 * FPiece);
    written =
        Utf8ToDocumentInPlace(text.data(), read, end, written, survey, ThreadsFor(end - read));
    read = end;
    if (progress.Cancelled()) return TUtf8Keep::Kept;
  }
  text.resize(written);
  Kept(std::move(survey.pairs), std::move(survey.table), survey.lost, firstLost, bom);
  return TUtf8Keep::Kept;
}

TDocLoad::TUtf8Keep TDocLoad::KeepUtf8InOnePass(TLoadProgress &progress) {
  std::string &text = FLoaded.Text;
  TUtf8Survey survey;
  std::size_t read = 0, written = 0;
  while (read < text.size()) {
    const std::size_t end = EucChunkEnd(text, read, 4 * FPiece);
    const std::size_t to = Utf8ToDocumentInOnePass(text.data(), read, end, written, survey, read);
    if (to == std::string_view::npos)
      return PutBackUtf8(text.data(), written, read, 0, survey) ? TUtf8Keep::No
                                                                : TUtf8Keep::ReadAgain;
    written = to;
    read = end;
    if (progress.Cancelled()) return TUtf8Keep::Kept;
  }
  if (!survey.multiByte) return TUtf8Keep::No; // ASCII only: written over by itself
  // Where the first lost character stood is told from the file's text,
  // which the conversion wrote over.
  if (survey.lost > 0) return TUtf8Keep::ReadAgainAndSurvey;
  text.resize(written);
  Kept(std::move(survey.pairs), std::move(survey.table), 0, {}, false);
  return TUtf8Keep::Kept;
}

void TDocLoad::Kept(TUtf8Pairs pairs, TUdcTable table, long lost, const TTextPlace &firstLost,
                    bool bom) {
  FLoaded.JCode = bom ? jciUtf8Bom : jciUtf8;
  FLoaded.Utf8 = TUtf8Origin();
  FLoaded.Utf8.pairs = std::move(pairs);
  FLoaded.Utf8.table = std::move(table);
  FLoaded.Utf8.lost = lost;
  FLoaded.Utf8.firstLost = firstLost;
  FLoaded.Utf8.JCode = FLoaded.JCode;
  if (lost > 0) FTold.push_back(LostOnOpenText(lost, firstLost));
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
  // Characters CP932 lacks take codes chosen from the whole text.
  if (code == jcEuc && TakesTable(text)) return true;
  FLoaded.Utf8.threeByte = 0; // counted again piece by piece
  // The bytes after the last safe end go on in the first piece.
  const std::size_t head = TDocStream::SafeEnd(text);
  std::string rest = text.substr(head);
  text.resize(head);
  FDetected = code;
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
// the text pairs with a zero, as when the whole text is converted. Its
// three-byte (JIS X 0212) characters are counted; those CP932 holds become
// theirs, and one it lacks sets FNeedsTable (the stream stops).
void TDocLoad::ConvertPiece(std::string &piece, bool last) {
  if (FDetected != jcEuc) return;
  const std::size_t end = piece.size();
  const bool threeByte = piece.find('\x8F') != std::string::npos;
  if (threeByte && TakesTable(piece)) {
    FNeedsTable = true;
    return;
  }
  if (last) piece.push_back('\0');
  piece.resize(
      EucToSjisInPlace(piece.data(), 0, end, 0, 1, threeByte ? &Cp932ThreeByteCodes() : nullptr));
}

// Counts the three-byte characters of an EUC-JP piece; true when one is a
// character CP932 lacks (it takes a code of the table).
bool TDocLoad::TakesTable(std::string_view piece) {
  const TEucThreeByte three = SurveyEucThreeByte(piece, nullptr, 1);
  FLoaded.Utf8.threeByte += three.count;
  return three.lost > 0;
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
    if (FNeedsTable) break;
    FStream->Put(piece);
    piece.swap(spare); // the bytes after the safe end begin the next piece
  }
  if (FNeedsTable) {
    FStream->Finish({});
    return;
  }
  builder.End();
  FLineEnd = builder.LineEnd();
  ConvertPiece(piece, true);
  if (FNeedsTable) {
    FStream->Finish({});
    return;
  }
  FStream->Finish(piece);
  piece = std::string();
  FStreamed = true;
  if (FDetected == jcEuc) FLoaded.Utf8.JCode = jciEuc;
}

// The code the user named: UTF-8 is read as UTF-8 whatever its bytes (what
// is no character becomes 〓, and is told); the others are what Decide and
// Convert take them as.
void TDocLoad::TakeNamedCode() {
  FUtf8 = false;
  const auto told = [this](const std::string &t) { FTold.push_back(t); };
  switch (FReadAs) {
  case TReadAs::Utf8:
  case TReadAs::Utf8Bom: {
    TUtf8Opened opened =
        ReadAsUtf8(FLoaded.Text, FReadAs == TReadAs::Utf8Bom ? jciUtf8Bom : jciUtf8, told);
    FUtf8 = true;
    FLoaded.Text = std::move(opened.text);
    FLoaded.JCode = opened.JCode;
    FLoaded.Utf8 = std::move(opened.origin);
    break;
  }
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
    for (const std::string &t : FTold)
      tell(t);
  if (!FUtf8 && FReadAs == TReadAs::Detect) {
    const TCodeChoice choice = ChooseCode(FDetected, s, ask, tell);
    FLoaded.JCode = choice.JCode;
    FLoaded.Unconverted = choice.Unconverted;
  }
  FRCode = DecideRCode(FLineEnd, FLoaded.JCode, currentRCode, s);
}

TLoadStep TDocLoad::Convert(TLoadProgress &progress) {
  const std::int64_t base = FSize + 1;
  if (FLoaded.JCode == jciJis && !FLoaded.Unconverted) return ConvertJis(progress);
  if (FStreamed || FLoaded.JCode != jciEuc || FLoaded.Unconverted || FUtf8) {
    progress.Reach(2 * base);
    return progress.Cancelled() ? TLoadStep::Cancelled : TLoadStep::Done;
  }
  std::string &text = FLoaded.Text;
  const std::size_t size = text.size();
  const std::string_view euc(text.data(), size);
  // The three-byte characters CP932 lacks take codes of the table, which
  // the text's own user-defined characters never share.
  TUtf8Origin &origin = FLoaded.Utf8;
  origin = TUtf8Origin();
  origin.JCode = jciEuc;
  const TEucThreeByte three = SurveyEucThreeByte(euc, origin.table, ThreadsFor(size));
  origin.threeByte = three.count;
  origin.lost = three.lost;
  text.push_back('\0'); // a lead byte at the very end writes one byte further
  const std::size_t chunk = FPiece * 4;
  std::size_t read = 0, written = 0;
  while (read < size) {
    const std::size_t end = EucChunkEnd(euc, read, chunk);
    written = EucToSjisInPlace(text.data(), read, end, written, ThreadsFor(end - read),
                               three.count > 0 ? &three.codes : nullptr);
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
