// A text that edits are applied to one after another, as a journal's replay
// applies them: a gap buffer, so that an edit next to the one before (typing)
// moves only the bytes between them, never the whole text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TGapText {
public:
  std::uint64_t Size() const { return FBytes.size() - (FGapEnd - FGapStart); }
  // Empties the text, with room for `bytes` (what is coming) and some more.
  void Reset(std::uint64_t bytes);
  // The text becomes `text`, without a copy; the room reserved beyond its
  // size (at least two bytes, see Take) is the room it grows into.
  void Adopt(std::string &&text);
  // False, changing nothing, when `at` lies beyond the text.
  bool Insert(std::uint64_t at, std::string_view bytes);
  // False, changing nothing, when the bytes are not all in the text.
  bool Erase(std::uint64_t at, std::uint64_t count);
  // Writes `bytes` over the text from `at` on, growing it as needed (with
  // `fill` bytes up to `at` when it starts beyond the end).
  void Place(std::uint64_t at, std::string_view bytes, char fill);
  // Cuts the text to `bytes` when it is longer.
  void Truncate(std::uint64_t bytes);
  // The text, which is emptied; with room for two bytes more (the editor's
  // end marker) so that handing it on copies nothing.
  std::string Take();

private:
  void MoveGap(std::size_t to);
  void MakeRoom(std::size_t bytes);

  std::string FBytes; // text before the gap, the gap, text after it
  std::size_t FGapStart = 0;
  std::size_t FGapEnd = 0;
};
