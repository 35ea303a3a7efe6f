#include "model/DocLoad.h"

#include "jtext/BigBytes.h"
#include "jtext/CrLfText.h"
#include "jtext/EucToSjisPieces.h"
#include "jtext/jconvert.h"
#include "plat/FileIO.h"

#include <algorithm>

void TLoadProgress::Reach(std::int64_t done) {
  done = std::min(done, Total());
  std::int64_t was = FDone.load();
  while (was < done && !FDone.compare_exchange_weak(was, done)) {
  }
  if (OnReach) OnReach(FDone.load());
}

TDocLoad::TDocLoad(std::string fileName, std::size_t piece)
    : FFileName(std::move(fileName)), FPiece(std::max<std::size_t>(piece, 1)) {}

TLoadStep TDocLoad::Read(TLoadProgress &progress) {
  plat::FileReader file(FFileName);
  FSize = std::max<long long>(file.Size(), 0);
  progress.Start(3 * (FSize + 1));
  std::string &text = FLoaded.Text;
  // Room for a line break in three growing by a byte, and for the one byte
  // the conversion may write past the end: pages never written cost nothing.
  text.clear();
  text.reserve(static_cast<std::size_t>(FSize + FSize / 2 + 64));
  // The pages most files fill are faulted in ahead, on several threads.
  MakePagesPresent(text.data(), static_cast<std::size_t>(FSize + FSize / 32));
  TCrLfTextBuilder builder(text);
  std::string piece(std::min<std::size_t>(FPiece, static_cast<std::size_t>(FSize) + 1), '\0');
  std::int64_t read = 0;
  while (std::size_t got = file.Read(piece.data(), piece.size())) {
    builder.Take(piece.data(), got);
    read += static_cast<std::int64_t>(got);
    progress.Reach(std::min(read, FSize));
    if (progress.Cancelled()) return TLoadStep::Cancelled;
  }
  piece = std::string();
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
  if (FLoaded.JCode != jciEuc || FLoaded.Unconverted || FFound.utf8) {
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
