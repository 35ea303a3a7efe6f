// bmUtils: character-code kinds, lead-byte tests and the character readers
// of the regular-expression engine.
//
// The engine never interprets bytes itself: a reader walks a byte buffer one
// character at a time and hands out character codes (a single byte is its
// value, a double-byte character is lead * 256 + trail, a UTF-16 unit is its
// value, -1 is the end). Positions are 0-based byte offsets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Character-code kinds.
using TbmCharCode = std::uint8_t;
enum : TbmCharCode {
  bmccShiftJIS = 0,
  bmccJapaneseEUC = 1,
  bmccWestern = 2,
  bmccUniCode = 3,
  bmccJIS = 4,
};

// "Shift JIS", "Japanese EUC", "Western (Windows-1252)", "UniCode", "JIS";
// nullptr for any other value.
const char *bmccCharCodeName(int kind);

using TbmIsLeadByteFunc = bool (*)(unsigned char);

bool bmccIsSjisLeadByte(unsigned char b);
bool bmccIsEucLeadByte(unsigned char b);
bool bmccNeverLeadByte(unsigned char b);

// 932 gives Shift JIS, 1252 Western, 1200 UniCode; any other code page raises
// std::runtime_error("bmccCodePage2CharCode: unknown code page").
TbmCharCode bmccCodePage2CharCode(unsigned codePage);
// 0, 1, 2 give the Shift JIS, EUC and never tests; any other value raises
// std::runtime_error("bmccGetIsLeadByteFunc: invalid argument").
TbmIsLeadByteFunc bmccGetIsLeadByteFunc(int kind);

// The kind of every pattern and text of the process. Linux has no ANSI code
// page, and the editor's text is Shift-JIS, so this is bmccShiftJIS.
TbmCharCode bmccDefaultCharCode();

// Abstract reader. Positions may run one character past the end: every
// ReadChar advances, also at the end, so that one UnreadChar always puts back
// whatever the last ReadChar returned, the end marker included.
class TbmWchReader {
public:
  explicit TbmWchReader(TbmCharCode kind) : FKind(kind) {}
  virtual ~TbmWchReader() = default;
  TbmWchReader(const TbmWchReader &) = delete;
  TbmWchReader &operator=(const TbmWchReader &) = delete;

  TbmCharCode Kind() const { return FKind; }

  virtual std::string GetText() const = 0;
  // Keeps its own copy of the string, so the buffer stays valid.
  virtual void SetText(const std::string &text) = 0;
  virtual int GetBytePos() const = 0;
  virtual void SetBytePos(int n) = 0;
  virtual int ReadChar() = 0;
  virtual bool UnreadChar() = 0;
  virtual int GetCharPos() const = 0;
  virtual void Rewind() = 0;
  virtual int ReadHex();
  virtual int ReadOctal();
  virtual int ReadEscape();
  // The reader does not own the buffer: the caller keeps it alive.
  virtual void SetTextBuff(const char *buffer, int byteLength) = 0;
  virtual std::string ReadUnescaped();
  virtual std::string CharToStr(int code) const;
  virtual std::string CharToEscape(int code) const;

protected:
  // Reads up to maxDigits digits in `base` while the value stays <= maxValue.
  int ReadNumber(int base, int maxDigits, int maxValue);

private:
  TbmCharCode FKind;
};

// Shift JIS and EUC: single bytes and lead + trail pairs.
class TbmMBCSReader : public TbmWchReader {
public:
  explicit TbmMBCSReader(TbmCharCode kind);

  std::string GetText() const override;
  void SetText(const std::string &text) override;
  int GetBytePos() const override { return FCur; }
  void SetBytePos(int n) override { FCur = n; }
  int ReadChar() override;
  bool UnreadChar() override;
  int GetCharPos() const override;
  void Rewind() override { FCur = 0; }
  void SetTextBuff(const char *buffer, int byteLength) override;

protected:
  // The byte at offset i, 0 beyond the end (a lone lead byte's trail).
  unsigned char ByteAt(int i) const {
    return i >= 0 && i < FLen ? static_cast<unsigned char>(FBuf[i]) : 0;
  }

  std::string FKeptText;
  const char *FBuf = nullptr;
  int FCur = 0;
  int FLen = 0;
  TbmIsLeadByteFunc FIsLeadByte;
};

// Windows-1252: every byte is one character.
class TbmSBCSReader : public TbmMBCSReader {
public:
  TbmSBCSReader();
  int ReadChar() override;
  bool UnreadChar() override;
  int GetCharPos() const override;
  int ReadHex() override;
  int ReadOctal() override;
};

// UTF-16 little-endian units; positions are still reported in bytes.
class TbmUniCodeReader : public TbmWchReader {
public:
  TbmUniCodeReader();

  std::string GetText() const override;
  void SetText(const std::string &text) override;
  int GetBytePos() const override { return FCur; }
  void SetBytePos(int n) override { FCur = n; }
  int ReadChar() override;
  bool UnreadChar() override;
  int GetCharPos() const override { return FCur / 2; }
  void Rewind() override { FCur = 0; }
  // Raises std::runtime_error for an odd length.
  void SetTextBuff(const char *buffer, int byteLength) override;
  std::string CharToStr(int code) const override;
  std::string CharToEscape(int code) const override;

private:
  std::string FKeptText;
  const char *FBuf = nullptr;
  int FCur = 0; // bytes
  int FLen = 0; // bytes
};

// A new reader for the kind, or nullptr for JIS and unknown kinds.
std::unique_ptr<TbmWchReader> bmccCreateReader(int kind);
