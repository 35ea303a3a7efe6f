// The table of open template dialogs: one entry per dialog, each empty or
// taken. A new dialog takes the first empty entry, or a new one at the end;
// closing it empties its entry. The entry number places the dialog.
#pragma once

#include <cstddef>
#include <vector>

class TuikaSlots {
public:
  // Starts with one empty entry.
  TuikaSlots() : FTaken(1, false) {}

  std::size_t Take();
  void Release(std::size_t entry);
  std::size_t Size() const { return FTaken.size(); }
  bool Taken(std::size_t entry) const { return entry < FTaken.size() && FTaken[entry]; }

  // How far right of and below the active document window the dialog of
  // `entry` opens, in pixels.
  static int Offset(std::size_t entry) { return static_cast<int>(entry) * 10 + 20; }

private:
  std::vector<bool> FTaken;
};
