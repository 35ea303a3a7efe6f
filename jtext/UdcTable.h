// Characters beyond Shift-JIS in a Shift-JIS document. The document's text
// stays Shift-JIS bytes; a character that Shift-JIS cannot hold (an emoji, a
// letter with a combining mark, a JIS X 0212 kanji, the second Unicode form
// of a Shift-JIS character) takes a code of the user-defined area (lead
// bytes 0xF0-0xF9, 1,880 codes) that the document does not use itself, and
// the document's table says which text each such code stands for. A
// "character" here is one grapheme cluster: what a reader sees as one
// letter, however many code points make it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The number of codes in the user-defined area.
inline constexpr int kUdcCodes = 1880;

// Whether `code` (lead * 256 + trail) lies in the user-defined area: lead
// 0xF0-0xF9, trail 0x40-0x7E or 0x80-0xFC.
bool IsUdcCode(int code);
// The code at `index` (0 to kUdcCodes - 1) of the area, and back (-1 for a
// code outside it).
int UdcCodeAt(int index);
int UdcIndexOf(int code);

class TUdcTable {
public:
  TUdcTable();

  // The text (UTF-8) `code` stands for; empty when it stands for none.
  std::string_view Text(int code) const;
  bool Has(int code) const { return !Text(code).empty(); }
  // The code that stands for `text`, or -1.
  int CodeOf(std::string_view text) const;
  // The code for `text`: the one it has, or the highest free code, which
  // then stands for it; -1 when no code is free (or `text` is empty).
  int Add(std::string_view text);
  // Makes `code` stand for `text` (the table read back from where it was
  // kept); false, changing nothing, when the code is taken or reserved, or
  // `text` has a code already.
  bool Put(int code, std::string_view text);
  // The document uses `code` as itself (a character of the user-defined
  // area it holds): the code is never given to a text.
  void Reserve(int code);
  bool Reserved(int code) const;

  bool Empty() const { return FCodes.empty(); }
  std::size_t Size() const { return FCodes.size(); }
  // Whether Add has a code left to give.
  bool Full() const;
  // Every code with its text, in the order of the codes.
  std::vector<std::pair<int, std::string>> Entries() const;
  // The codes reserved, in their order.
  std::vector<int> ReservedCodes() const;
  // The lowest code that stands for nothing and is not reserved (Add gives
  // codes from the top down), or -1.
  int LowestFree() const;
  // Goes up with every change (a code given, put or reserved).
  unsigned long Changes() const { return FChanges; }

  // Whether the character `code` stands for is drawn two cells wide: its
  // first code point has East Asian Width W or F, or the cluster is shown as
  // an emoji (it holds the emoji presentation selector U+FE0F, or is a flag
  // of two regional indicators).
  bool Wide(int code) const;

  friend bool operator==(const TUdcTable &a, const TUdcTable &b) { return a.FText == b.FText; }

private:
  std::vector<std::string> FText; // by index; empty: free
  std::vector<bool> FReserved;
  std::unordered_map<std::string, int> FCodes;
  int FNext = kUdcCodes - 1; // no free code above it
  unsigned long FChanges = 0;
};

// Whether the text `utf8` (one character) is drawn two cells wide, by the
// rule of TUdcTable::Wide.
bool IsWideCharacter(std::string_view utf8);
