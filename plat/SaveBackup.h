// The copy of a file's old content kept while the file is written in place
// (its folder takes no new file), and the copies such a save left when it
// never ended, for the next start to offer.
//
// The copies live in the backup folder ($XDG_CACHE_HOME/KM271954-jp,Torvel/
// backup, BackupFolder()). A save in place copies the file into
// NAME.YYYYMMDD-HHMMSS.partial under an exclusive lock that it holds until it
// ends, syncs the copy and renames it NAME.YYYYMMDD-HHMMSS, then writes and
// syncs a note beside it, NAME.YYYYMMDD-HHMMSS.target, that names the file;
// only then is the file itself touched. A save that completes, or puts the
// old content back after a failure, removes both. So at a later start a copy
// with a note whose lock can be taken was left by a save that never ended
// (its file may be damaged), and a ".partial" whose lock can be taken is a
// copy that was never finished (its file was never touched).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace plat {

class SaveBackup {
public:
  // Copies the file open as `fd` (read from its start), which is `target`,
  // and notes the target beside the copy. Raises FileError naming
  // `shownPath` when no copy can be kept: the save must not go on then.
  SaveBackup(int fd, const std::string &target, const std::string &shownPath);
  // Closes the copy, which stays unless it was removed.
  ~SaveBackup();
  SaveBackup(const SaveBackup &) = delete;
  SaveBackup &operator=(const SaveBackup &) = delete;

  const std::string &Path() const { return FPath; }
  // Writes the old content back over the file open as `fd`, cuts it to that
  // length and syncs it; 0 or the errno.
  int CopyBack(int fd) const;
  // The save is over (completed, or the old content is back): the copy and
  // its note go.
  void Remove();

private:
  std::string FPath; // the copy
  int FFd = -1;      // the copy, open and locked
};

// A copy left by a save that never ended, held under its lock while the
// object lives (so that a second start does not offer it too).
class InterruptedSave {
public:
  ~InterruptedSave();
  InterruptedSave(const InterruptedSave &) = delete;
  InterruptedSave &operator=(const InterruptedSave &) = delete;

  // The file that was being written.
  const std::string &Target() const { return FTarget; }
  // The copy of its content from before that save.
  const std::string &Copy() const { return FCopy; }
  // Saves the copy's content over the target, as any save does (replacing
  // it, or in place behind a copy of what it holds now); raises FileError.
  void Restore() const;
  // Removes the copy and its note.
  void Remove();

private:
  friend std::vector<std::unique_ptr<InterruptedSave>> FindInterruptedSaves();
  InterruptedSave(std::string copy, std::string target, int fd);
  std::string FCopy;
  std::string FTarget;
  int FFd;
};

// The copies in the backup folder left by saves that never ended, oldest
// first. Copies that were never finished (their file was never touched), and
// notes whose copy is gone, are removed on the way; copies of saves still
// running, and copies without a note (kept by earlier versions), stay.
std::vector<std::unique_ptr<InterruptedSave>> FindInterruptedSaves();

} // namespace plat
