// Whole-file reading, and whole-file writing that never leaves a
// half-written document behind.
//
// AtomicFileWriter writes the new content to a temporary file in the target's
// folder (".NAME.torvel-XXXXXX"), flushes and fsyncs it, and renames it over
// the target only when the whole write succeeded; the target keeps its
// permissions. The temporary file is locked (flock) while it is written, so
// that a later save in that folder (or an opening, RemoveStaleTemporaries)
// can tell the leftovers of a crashed save from a save in progress and
// removes them.
//
// When the folder is not writable but the file is, the file is written in
// place instead, after a copy of its old content was made and synced in the
// user's cache folder (plat/SaveBackup: $XDG_CACHE_HOME/KM271954-jp,Torvel/
// backup/, named after the file and the time, with a note naming the file).
// The file is emptied first and then written, so that a completed write
// never keeps a tail of the old content. A failed write puts the old content
// back from the copy; a crash leaves the copy, which the next start offers
// (FindInterruptedSaves). Without a copy the save is refused. A target that
// is not a plain file (a pipe, a device) is written in place as it is.
// Every failure raises plat::FileError with the errno.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace plat {

class SaveBackup;

// what() is "<path>: <strerror(err)>", or "<path>: <detail>: <strerror>",
// in English for standard error and the command-line tools.
class FileError : public std::runtime_error {
public:
  // `shownDetail` is `detail` in the words of the program's messages.
  FileError(const std::string &path, int err, const std::string &detail = {},
            const std::string &shownDetail = {});
  // What went wrong without the path, for a message that names the file, in
  // Japanese: the error's text (ErrnoText), then on a line of its own what
  // was done about it.
  std::string Reason() const;
  std::string Path;
  int Errno;
  std::string Detail;
  std::string ShownDetail;
};

// Why `e` happened, for a message that names the file itself: a FileError's
// Reason(), else what().
std::string FailureReason(const std::exception &e);

class AtomicFileWriter {
public:
  // Opens the temporary file (or, in the fallback, the target itself).
  explicit AtomicFileWriter(const std::string &path);
  // Removes the temporary file unless Commit succeeded.
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter &) = delete;
  AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

  void Write(std::string_view bytes);
  // Flushes, fsyncs and puts the file in place. After a failure the target
  // is unchanged (except in the direct-write fallback).
  void Commit();
  // True when the target is written in place (its folder is not writable,
  // or it is not a plain file).
  bool WritesDirectly() const { return FDirect; }

private:
  void OpenDirectly(bool plainFile);
  void OpenTemporary(const std::string &folder);
  void PutOldContentBack(int err);
  void Flush();
  void WriteOut(const char *data, size_t n);
  [[noreturn]] void Fail(int err);

  std::string FPath;   // as given, for messages
  std::string FTarget; // the file that is finally replaced (symlinks resolved)
  std::string FTemp;   // the temporary file; empty in the direct fallback
  std::unique_ptr<SaveBackup>
      FBackup; // the old content's copy while a plain file is written in place
  std::string FBuffer;
  size_t FWritten = 0; // bytes handed to write(2) so far
  int FFd = -1;
  bool FDirect = false;
  bool FCommitted = false;
};

// A regular file opened for reading, closed when the reader goes. It is
// opened without waiting on it, and refused unless it is a regular file: a
// pipe without a writer would wait for ever and a device such as /dev/zero
// would never end. Its bytes are read in pieces, or mapped. Every failure
// raises FileError with the errno: EISDIR for a folder, EINVAL (with a
// detail saying so) for a pipe, device or socket.
class FileReader {
public:
  explicit FileReader(const std::string &path);
  // Closes the file and gives back its mapping.
  ~FileReader();
  FileReader(const FileReader &) = delete;
  FileReader &operator=(const FileReader &) = delete;

  // The file's size in bytes when it was opened.
  long long Size() const { return FSize; }
  // Reads up to `size` bytes into `buffer`; 0 at the end of the file.
  size_t Read(char *buffer, size_t size);
  // Goes back to the start of the file, to read it once more.
  void Rewind();
  // Appends the rest of the file to `bytes`, to its end (what was read
  // stays there when a read fails).
  void ReadAll(std::string &bytes);
  // Whether standard output writes into this very file (writing it while it
  // is read would overwrite or grow the input).
  bool IsStandardOutput() const;

  // The whole file as it was opened, mapped read-only until the reader goes;
  // empty when it is empty or cannot be mapped (then Read it).
  std::string_view Map();
  // Gives back the mapped pages lying wholly in [from, to): bytes that were
  // looked at need not stay in memory (touched again, they are read again).
  void DropMapped(size_t from, size_t to) const;

private:
  std::string FPath;
  int FFd = -1;
  long long FSize = 0;
  unsigned long long FDevice = 0, FInode = 0;
  void *FMap = nullptr;
};

// Writes all of `bytes` to standard output; raises FileError naming
// "standard output".
void WriteStandardOutput(std::string_view bytes);

// Whether `path` names a regular file a document can be read from: 0, or the
// errno that says why not: ENOENT when there is no such file, EISDIR for a
// folder, EINVAL for a pipe, device or socket (reading those could wait
// forever or never end, which would freeze the window that asked).
int CheckRegularFile(const std::string &path);

// Reads the whole file at `path` into `bytes`, replacing what it held.
// Returns 0, or the errno of the failure: ENOENT when there is no such file,
// EISDIR for a folder, EINVAL for anything but a regular file (see
// CheckRegularFile). After a failure `bytes` holds what was read before it.
int ReadWholeFile(const std::string &path, std::string &bytes);

// Replaces the file at `path` with `content` (AtomicFileWriter in one call).
// Returns true when the file had to be written in place (see above).
bool WriteFileAtomically(const std::string &path, std::string_view content);

// The folder where in-place saves keep the old content:
// "$XDG_CACHE_HOME/KM271954-jp,Torvel/backup" ("~/.cache/..." without it).
std::string BackupFolder();

// Test seam: the hook is asked before every write(2) with the number of bytes
// already written, and once more before the final fsync with the total. A
// non-zero result is taken as that call's errno (ENOSPC for a full disk, EIO
// for a crash). An empty function removes the hook.
void SetWriteFaultForTesting(std::function<int(size_t bytesSoFar)> hook);

// Test seam: the steps of a save, and a hook called at each (a test ends the
// process there to see what a kill at that point leaves). The copy of an
// in-place save is made in pieces, each a BackupCopying step.
enum class TSaveStep { BackupCopying, BackupMade, Written, Synced };
void SetSaveStepHookForTesting(std::function<void(TSaveStep)> hook);
// Called by the save's parts at each step.
void ReachedSaveStep(TSaveStep step);

// Removes the temporary files of saves that never ended from `folder`: those
// of our naming (".NAME.torvel-XXXXXX") that are plain files of this user and
// not locked by a save in progress. Returns how many went; best effort.
int RemoveStaleTemporaries(const std::string &folder);

// The mode a newly created file gets: 0666 less the process's umask.
mode_t DefaultFileMode();

// ---- paths and folders ------------------------------------------------------
// Folders are handed around with a trailing "/" so a name can be appended.

// Whether `path` names an existing folder (false for an empty path).
bool IsFolder(const std::string &path);
// Whether anything (file, folder, device) exists at `path`.
bool PathExists(const std::string &path);
// `folder` with one trailing "/" (an empty text stays empty).
std::string WithSlash(std::string folder);
// `path` without trailing "/" ("/" itself stays).
std::string WithoutSlash(std::string path);
// The folder part of `path` with its trailing "/"; empty without a "/".
std::string FolderPart(const std::string &path);
// Makes the folder's entries durable (a new name or a rename); best effort.
void SyncFolder(const std::string &folder);
// mkdir -p: makes `folder` and every missing folder above it with `mode`.
// True when `folder` is a folder afterwards.
bool MakeFolders(const std::string &folder, mode_t mode);

} // namespace plat
