#include "model/DocLoad.h"

#include "editor/Sonstrings.h"

#include "jtext/BigBytes.h"
#include "jtext/EucToSjisPieces.h"
#include "jtext/jconvert.h"
#include "plat/FileIO.h"

#include <algorithm>
#include <cstring>

void TLoadProgress::Reach(std::int64_t done) {
  done = std::min(done, Total());
  std::int64_t was = FDone.load();
  while (was < done && !FDone.compare_exchange_weak(was, done)) {
  }
  if (OnReach) OnReach(FDone.load());
}

namespace {

// The first of the bytes `a` and `b` in [p, end), or end.
const char *FirstOf2(const char *p, const char *end, char a, char b) {
  for (char byte : {a, b}) {
    if (const void *hit = std::memchr(p, byte, static_cast<std::size_t>(end - p)))
      end = static_cast<const char *>(hit);
  }
  return end;
}

// Appends [p, end) to `text` with NUL bytes dropped and each `lineBreak`
// byte made CR LF.
void AppendBrokenLines(std::string &text, const char *p, const char *end, char lineBreak) {
  while (p < end) {
    const char *stop = FirstOf2(p, end, lineBreak, '\0');
    text.append(p, stop);
    if (stop == end) return;
    if (*stop == lineBreak) text.append("\r\n", 2);
    p = stop + 1;
  }
}

// Builds the text a document gets from its file's bytes, piece by piece, by
// the rules of the editor's line store: the first line break of the file
// (CR or LF; a NUL byte is none) decides. A CR LF file keeps its bytes but
// for a run of CR and NUL bytes at its end, which pairs up from its start
// (an odd run: a final NUL is dropped, a final CR gets a NUL after it). An
// LF or CR file, or one with no line break at all (read as CR), has its NUL
// bytes dropped and each of its break bytes made CR LF.
class TTextBuilder {
public:
  explicit TTextBuilder(std::string &text) : FText(text) {}

  void Take(const char *p, std::size_t n) {
    if (FBreak == 0) {
      FText.append(p, n);
      Sniff(false);
    } else if (FBreak == '\n' && FLineEnd == leCrLf) {
      FText.append(p, n);
    } else {
      AppendBrokenLines(FText, p, p + n, FBreak);
    }
  }

  void End() {
    if (FBreak == 0) Sniff(true);
    if (FLineEnd == leCrLf) TSonStrings::PairUpFinalRun(FText);
  }

  int LineEnd() const { return FLineEnd; }

private:
  void Sniff(bool atEnd) {
    const char *begin = FText.data();
    const char *end = begin + FText.size();
    const char *hit = FirstOf2(begin + FScanned, end, '\r', '\n');
    FScanned = static_cast<std::size_t>(hit - begin);
    if (hit == end) {
      if (atEnd && !FText.empty()) Broken('\r', leNone);
      return;
    }
    if (*hit == '\n') return Broken('\n', leLf);
    if (hit + 1 < end) {
      if (hit[1] != '\n') return Broken('\r', leCr);
      FBreak = '\n';
      FLineEnd = leCrLf;
      return;
    }
    if (atEnd) Broken('\r', leCr);
  }

  // From the first line break on, the bytes read so far are rebuilt; the
  // ones before it hold no break, only NUL bytes to drop.
  void Broken(char lineBreak, int lineEnd) {
    FBreak = lineBreak;
    FLineEnd = lineEnd;
    const std::string tail = FText.substr(FScanned);
    FText.resize(FScanned);
    std::erase(FText, '\0');
    AppendBrokenLines(FText, tail.data(), tail.data() + tail.size(), lineBreak);
  }

  std::string &FText;
  char FBreak = 0; // 0 while the first line break is unknown
  int FLineEnd = leNone;
  std::size_t FScanned = 0;
};

} // namespace

TDocLoad::TDocLoad(std::string fileName, std::size_t piece)
    : FFileName(std::move(fileName)), FPiece(std::max<std::size_t>(piece, 1)) {}

TLoadStep TDocLoad::Read(TLoadProgress &progress) {
  plat::FileReader file(FFileName);
  FSize = std::max<long long>(file.Size(), 0);
  progress.Start(3 * (FSize + 1));
  std::string &text = FLoaded.text;
  // Room for a line break in three growing by a byte, and for the one byte
  // the conversion may write past the end: pages never written cost nothing.
  text.clear();
  text.reserve(static_cast<std::size_t>(FSize + FSize / 2 + 64));
  // The pages most files fill are faulted in ahead, on several threads.
  MakePagesPresent(text.data(), static_cast<std::size_t>(FSize + FSize / 32));
  TTextBuilder builder(text);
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

  FFound = DetectForEditing(text);
  if (FFound.utf8) {
    text = std::move(FFound.utf8->text);
    FLoaded.JCode = FFound.utf8->JCode;
    FLoaded.utf8 = std::move(FFound.utf8->origin);
  }
  progress.Reach(FSize + 1);
  return progress.Cancelled() ? TLoadStep::Cancelled : TLoadStep::Done;
}

void TDocLoad::Decide(const TCodeSettings &s, int currentRCode, const TAskFn &ask,
                      const TTellFn &tell) {
  if (tell)
    for (const std::string &t : FFound.told)
      tell(t);
  if (!FFound.utf8) {
    const TCodeChoice choice = ChooseCode(FFound.detected, s, ask, tell);
    FLoaded.JCode = choice.JCode;
    FLoaded.unconverted = choice.unconverted;
  }
  FRCode = DecideRCode(FLineEnd, FLoaded.JCode, currentRCode, s);
}

TLoadStep TDocLoad::Convert(TLoadProgress &progress) {
  const std::int64_t base = FSize + 1;
  if (FLoaded.JCode != jciEuc || FLoaded.unconverted || FFound.utf8) {
    progress.Reach(2 * base);
    return progress.Cancelled() ? TLoadStep::Cancelled : TLoadStep::Done;
  }
  std::string &text = FLoaded.text;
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
