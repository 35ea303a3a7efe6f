// The text a document gets from its file's bytes, by the rules of the
// editor's row store, and the pieces every reader of a document file shares
// (the window's loader, the row store's own reading, torvel-text).
//
// The first line break of the file (CR or LF; a NUL byte is none) decides.
// A CR LF file keeps its bytes but for a run of CR and NUL bytes at its end,
// which pairs up from its start (an odd run: a final NUL is dropped, a final
// CR gets a NUL after it). An LF or CR file, or one with no line break at all
// (read as CR), has its NUL bytes dropped and each of its break bytes made
// CR LF.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Finds the next byte `c` at or after `from` below `end`, remembering the
// last answer so that repeated questions over one buffer scan it only once.
class TNextByte {
public:
  TNextByte(const char *end, char c) : FEnd(end), FByte(c) {}
  const char *From(const char *from) {
    if (FFound < from) {
      const void *hit = std::memchr(from, FByte, static_cast<std::size_t>(FEnd - from));
      FFound = hit ? static_cast<const char *>(hit) : FEnd;
    }
    return FFound;
  }

private:
  const char *FEnd;
  const char *FFound = nullptr;
  char FByte;
};

// The first of the bytes `a` and `b` in [p, end), or end: a memchr pass per
// byte beats a byte-at-a-time loop by far over a long line.
const char *FirstOf2(const char *p, const char *end, char a, char b);

// Appends [p, end) to `text` with NUL bytes dropped and each `lineBreak`
// byte made CR LF: the text of an LF or CR file.
void AppendBrokenLines(std::string &text, const char *p, const char *end, char lineBreak);

// The text a CR LF file's rows give back, from the file's bytes: the same
// bytes, except for an odd run of CR and NUL bytes at the end (see above).
void PairUpFinalRun(std::string &bytes);

// The first line break of a file read from its start: Look at the bytes read
// so far (which only grow from one call to the next; `atEnd` once there are
// no more) until it is known.
class TFirstBreak {
public:
  // True once the line break is known.
  bool Look(std::string_view head, bool atEnd);
  bool Known() const { return FKnown; }
  // leNone (no line break at all), leCrLf, leCr or leLf.
  int LineEnd() const { return FLineEnd; }
  // The offset of the first line break; the bytes looked at while none is
  // found.
  std::size_t At() const { return FAt; }

private:
  bool Found(int lineEnd);
  bool FKnown = false;
  int FLineEnd = 0;
  std::size_t FAt = 0;
};

// The first line break of a whole text, looked for in steps: a long text is
// not searched to its end for a CR it does not hold.
int FirstLineBreak(std::string_view text);

// Builds the text of a file from its bytes, given piece by piece.
class TCrLfTextBuilder {
public:
  explicit TCrLfTextBuilder(std::string &text) : FText(&text) {}
  // The next `n` bytes of the file.
  void Take(const char *p, std::size_t n);
  // The file ended.
  void End();
  // The file's first line break (leNone ... leLf), once End was called.
  int LineEnd() const { return FFirst.LineEnd(); }
  // Once the first line break is known, the bytes of the text are final but
  // for its very end (End pairs up a final run of CR and NUL bytes).
  bool Settled() const { return FFirst.Known(); }
  // The text moved into `text` (a std::string moved keeps its bytes where
  // they are): the rest goes there.
  void Retarget(std::string &text) { FText = &text; }

private:
  void Sniff(bool atEnd);
  std::string *FText;
  TFirstBreak FFirst;
  char FBreak = 0; // the byte the text's lines end in; 0 while unknown
};
