#include "plat/ErrnoText.h"
#include "plat/FileIO.h"
#include "plat/Memory.h"
#include "tests/support/ScopedCache.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The mask 07777 drops the file type bits but keeps set-id and sticky bits, so a stray special bit
// also fails a comparison.
mode_t ModeOf(const std::string &path) {
  struct stat st;
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// The umask belongs to the whole process and can only be read by setting it, so the constructor
// does both in one call. The destructor puts the old mask back for the tests that follow.
class ScopedUmask {
public:
  explicit ScopedUmask(mode_t mask) : FOld(umask(mask)) {}
  ~ScopedUmask() { umask(FOld); }

private:
  mode_t FOld;
};

// The hook gets the number of bytes written so far and returns an errno to fail with, or 0 to go
// on. It may hold references to locals of the test, so it must be cleared before those go; declare
// this object after whatever its hook captures.
class ScopedFault {
public:
  explicit ScopedFault(std::function<int(size_t)> hook) {
    plat::SetWriteFaultForTesting(std::move(hook));
  }
  ~ScopedFault() { plat::SetWriteFaultForTesting(nullptr); }
};

TEST(AtomicFileWriter, NewFileGetsDefaultMode) {
  ScopedUmask mask(027);
  TempDir dir;
  plat::WriteFileAtomically(dir.File("new"), "hello");
  EXPECT_EQ(ReadBytes(dir.File("new")), "hello");
  // A new file starts from 0666, and the mask 027 removes group write and everything for others:
  // 0666 & ~027 = 0640.
  EXPECT_EQ(ModeOf(dir.File("new")), 0640u);
  EXPECT_EQ(plat::DefaultFileMode(), 0640u);
  EXPECT_EQ(dir.Entries(), 1);
}

TEST(AtomicFileWriter, ReplacingKeepsPermissions) {
  ScopedUmask mask(022);
  TempDir dir;
  std::string path = dir.File("doc");
  WriteBytes(path, "old");
  // 0604 is not what the mask would give a new file (0644), so a save that forgot to carry the old
  // mode over would show.
  chmod(path.c_str(), 0604);
  plat::WriteFileAtomically(path, "new content");
  EXPECT_EQ(ReadBytes(path), "new content");
  EXPECT_EQ(ModeOf(path), 0604u);
}

TEST(AtomicFileWriter, InjectedFailureKeepsOldFile) {
  // Fail the first write, a write part way through, and the final sync.
  const std::string big(300000, 'b');
  struct Case {
    const char *name;
    // The fault strikes at the first hook call with at least this many bytes written. 0 fails at
    // once; 300000, the full size, is only reached when all data is out, which leaves the sync to
    // fail.
    size_t failAt;
  };
  for (const Case &c :
       {Case{"first write", 0}, Case{"part way", 65536}, Case{"final sync", big.size()}}) {
    TempDir dir;
    std::string path = dir.File("doc");
    WriteBytes(path, "old");
    ScopedFault fault([&](size_t soFar) { return soFar >= c.failAt ? ENOSPC : 0; });
    try {
      plat::WriteFileAtomically(path, big);
      ADD_FAILURE() << c.name << ": reported success";
    } catch (const plat::FileError &e) {
      EXPECT_EQ(e.Errno, ENOSPC) << c.name;
      EXPECT_EQ(e.Path, path);
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
    EXPECT_EQ(ReadBytes(path), "old") << c.name;
    EXPECT_EQ(dir.Entries(), 1) << c.name << ": temporary file left behind";
  }
}

TEST(AtomicFileWriter, AbandonedWriterLeavesOldFile) {
  TempDir dir;
  std::string path = dir.File("doc");
  WriteBytes(path, "old");
  {
    // The writer is destroyed at the end of this block without Commit, which must discard the
    // temporary file and leave the target alone.
    plat::AtomicFileWriter writer(path);
    writer.Write("half of the new");
  }
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(dir.Entries(), 1);
}

TEST(AtomicFileWriter, ManyPiecesOfEverySize) {
  TempDir dir;
  std::string expected;
  plat::AtomicFileWriter writer(dir.File("doc"));
  for (size_t n = 0; n < 2000; n += 7) {
    // Sizes run from 0 (n = 0) over 259 (n = 7) up to 69930 (n = 1890), then wrap round: n = 1897
    // gives 70189 % 70000 = 189. The changing letter makes a lost or swapped piece visible.
    std::string piece(n * 37 % 70000, static_cast<char>('a' + n % 26));
    writer.Write(piece);
    expected += piece;
  }
  writer.Commit();
  EXPECT_EQ(ReadBytes(dir.File("doc")), expected);
}

// Renaming over the link itself would turn it into a plain file and leave the real one with its
// old text, so the save has to replace the file the link leads to.
TEST(AtomicFileWriter, WritesThroughSymlink) {
  TempDir dir;
  WriteBytes(dir.File("real"), "old");
  fs::create_symlink(dir.File("real"), dir.File("link"));
  plat::WriteFileAtomically(dir.File("link"), "new");
  EXPECT_TRUE(fs::is_symlink(dir.File("link")));
  EXPECT_EQ(ReadBytes(dir.File("real")), "new");
}

TEST(ReadWholeFile, ReadsEveryByteOrGivesTheErrno) {
  TempDir dir;
  // Longer than one read, with NUL bytes and no final line break.
  std::string content(200 * 1024 + 7, 'a');
  content[5] = '\0';
  content.back() = '\r';
  WriteBytes(dir.File("doc"), content);
  WriteBytes(dir.File("empty"), "");
  fs::create_directory(dir.File("sub"));
  // A pipe nobody writes to: reading it must not wait.
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  // Here err is 0 for success. ReadWholeFile and CheckRegularFile must give the same value for a
  // path, and only regular files pass: /dev/zero has no end, so reading until end of file would
  // never finish.
  struct Case {
    std::string path;
    int err;
    std::string bytes;
  };
  for (const Case &c : {Case{dir.File("doc"), 0, content}, Case{dir.File("empty"), 0, ""},
                        Case{dir.File("none"), ENOENT, ""}, Case{dir.File("sub"), EISDIR, ""},
                        Case{dir.File("fifo"), EINVAL, ""}, Case{"/dev/zero", EINVAL, ""}}) {
    // Starts non-empty to prove that the buffer is replaced on success and emptied on every error,
    // not appended to or left as it was.
    std::string got = "left over";
    EXPECT_EQ(plat::ReadWholeFile(c.path, got), c.err) << c.path;
    EXPECT_EQ(got, c.bytes) << c.path;
    EXPECT_EQ(plat::CheckRegularFile(c.path), c.err) << c.path;
  }
}

TEST(AtomicFileWriter, ErrorsAreReported) {
  TempDir dir;
  fs::create_directory(dir.File("sub"));
  struct Case {
    std::string path;
    int err;
  };
  // The first target is itself a folder; the second lies in a folder that does not exist, which
  // the save must report and not create.
  for (const Case &c : {Case{dir.File("sub"), EISDIR}, Case{dir.File("none/doc"), ENOENT}}) {
    try {
      plat::WriteFileAtomically(c.path, "x");
      ADD_FAILURE() << c.path;
    } catch (const plat::FileError &e) {
      EXPECT_EQ(e.Errno, c.err) << c.path;
    }
  }
}

TEST(AtomicFileWriter, LongestFileNameStillSaves) {
  TempDir dir;
  // 255 bytes is the Linux limit for one file name, so a temporary name made by adding to the full
  // name would be refused as too long.
  std::string path = dir.File(std::string(255, 'n'));
  WriteBytes(path, "old");
  plat::WriteFileAtomically(path, "new");
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(dir.Entries(), 1);
}

TEST(AtomicFileWriter, PipeIsWrittenToNotReplaced) {
  TempDir dir;
  std::string fifo = dir.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reading end is opened first and without blocking: a blocking open would wait for a writer,
  // and the save needs a reader to be there. The 16 bytes stay in the pipe's buffer until the read
  // below.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  plat::WriteFileAtomically(fifo, "through the pipe");
  char got[64] = {};
  EXPECT_EQ(read(reader, got, sizeof got - 1), 16);
  close(reader);
  EXPECT_STREQ(got, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(dir.Entries(), 1);
}

// Runs `body` as an unprivileged user when the tests run as root, since root
// writes into any folder and the fallback would never be taken. The body
// returns 0 on success or a number that names the failed check.
constexpr int Unreachable = 77;

// Without root, the body runs in this very process. As root, the file is given to the other user
// while the folder normally stays root's with mode 0755, so the user can enter it but create
// nothing there. Failed checks inside the child would not reach the parent's test results, so the
// body reports by number: 90 to 92 mean that the setup failed or the child was killed, and
// Unreachable means skip.
int AsUnprivilegedUser(const TempDir &dir, const std::string &file, int (*body)(const char *)) {
  if (geteuid() != 0) return body(file.c_str());
  const uid_t nobody = 65534;
  if (!file.empty() && fs::exists(file) && chown(file.c_str(), nobody, nobody) != 0) return 90;
  chmod(dir.Path.c_str(), 0755);
  pid_t pid = fork();
  if (pid == 0) {
    // The group has to go first, since after setuid the process no longer has the right to change
    // it.
    if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(91);
    // A temporary folder under a private parent cannot be reached at all.
    if (access(dir.Path.c_str(), X_OK) != 0) _exit(Unreachable);
    // _exit runs no destructors or exit handlers, so the child does not delete the temporary
    // folders that the parent still needs or go on with the other tests.
    _exit(body(file.c_str()));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and gives 92, which the kill test below expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 92;
}

// The copies in-place saves kept in the cache folder, without their notes.
std::vector<std::string> Copies() {
  std::vector<std::string> contents;
  std::error_code ec;
  for (const auto &e : fs::directory_iterator(plat::BackupFolder(), ec))
    if (e.path().extension() != ".target") contents.push_back(ReadBytes(e.path().string()));
  return contents;
}

TEST(AtomicFileWriter, ReadOnlyFolderFallsBackToDirectWrite) {
  ScopedCache cache;
  TempDir dir;
  std::string path = dir.File("doc");
  WriteBytes(path, "old");
  chmod(path.c_str(), 0644);
  if (geteuid() != 0) chmod(dir.Path.c_str(), 0555);
  int result = AsUnprivilegedUser(dir, path, [](const char *file) {
    try {
      plat::AtomicFileWriter writer(file);
      if (!writer.WritesDirectly()) return 1;
      writer.Write("new");
      writer.Commit();
    } catch (const plat::FileError &) {
      return 2;
    }
    return 0;
  });
  if (result == Unreachable) GTEST_SKIP() << "the temporary folder is private to root";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_TRUE(Copies().empty()) << "the copy outlived a completed save";
}

// Sets up a file in a folder the unprivileged user may not write, holding
// `old`, and runs `body` on it as that user.
int InPlace(const TempDir &dir, const std::string &path, const std::string &old,
            int (*body)(const char *)) {
  WriteBytes(path, old);
  chmod(path.c_str(), 0644);
  if (geteuid() != 0) chmod(dir.Path.c_str(), 0555);
  return AsUnprivilegedUser(dir, path, body);
}

// Makes 288,890 bytes: 20,000 lines with 10 fixed characters each, plus 88,890 digits. That is
// well past the 100,000 bytes at which the faults below strike, and the numbering shows up any
// part that is missing or out of place.
std::string OldContent() {
  std::string old;
  for (int i = 0; i < 20000; ++i)
    old += "old line " + std::to_string(i) + "\n";
  return old;
}

// A full disk halfway through an in-place write: the file gets its old
// content back and the message says so.
TEST(AtomicFileWriter, AFailedInPlaceWritePutsTheOldContentBack) {
  ScopedCache cache;
  TempDir dir;
  std::string path = dir.File("doc");
  int result = InPlace(dir, path, OldContent(), [](const char *file) {
    ScopedFault full([](size_t soFar) { return soFar >= 100000 ? ENOSPC : 0; });
    try {
      plat::WriteFileAtomically(file, std::string(300000, 'n'));
    } catch (const plat::FileError &e) {
      return e.Errno == ENOSPC && e.Reason().find("元の内容に戻しました") != std::string::npos &&
                     e.Reason().starts_with(plat::ErrnoText(ENOSPC))
                 ? 0
                 : 3;
    }
    return 4;
  });
  if (result == Unreachable) GTEST_SKIP() << "the temporary folder is private to root";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), OldContent());
  EXPECT_TRUE(Copies().empty());
}

// Killed in the middle of an in-place write: the file is damaged, but the
// synced copy in the cache folder (beside the note naming the file) holds
// the old content.
TEST(AtomicFileWriter, AKillDuringAnInPlaceWriteLeavesTheOldContentInTheCache) {
  ScopedCache cache;
  TempDir dir;
  std::string path = dir.File("doc");
  int result = InPlace(dir, path, OldContent(), [](const char *file) {
    ScopedFault killed([](size_t soFar) {
      if (soFar >= 100000) raise(SIGKILL);
      return 0;
    });
    plat::WriteFileAtomically(file, std::string(300000, 'n'));
    return 5;
  });
  if (result == Unreachable) GTEST_SKIP() << "the temporary folder is private to root";
  EXPECT_EQ(result, 92); // ended by the signal
  EXPECT_NE(ReadBytes(path), OldContent());
  EXPECT_EQ(Copies(), std::vector<std::string>{OldContent()});
}

// A file of the longest name saves in place too: its copy's name is cut.
TEST(AtomicFileWriter, TheLongestFileNameSavesInPlace) {
  ScopedCache cache;
  TempDir dir;
  std::string path = dir.File(std::string(255, 'n'));
  int result = InPlace(dir, path, "old", [](const char *file) {
    try {
      return plat::WriteFileAtomically(file, "new") ? 0 : 8;
    } catch (const plat::FileError &) {
      return 9;
    }
  });
  if (result == Unreachable) GTEST_SKIP() << "the temporary folder is private to root";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_TRUE(Copies().empty());
}

// Where no copy can be made, the file is not touched and the save refused.
TEST(AtomicFileWriter, WithoutACopyAnInPlaceSaveIsRefused) {
  ScopedCache cache;
  WriteBytes(cache.dir.File("KM271954-jp,Torvel"), "a file where the folder should be");
  TempDir dir;
  std::string path = dir.File("doc");
  int result = InPlace(dir, path, "old", [](const char *file) {
    try {
      plat::WriteFileAtomically(file, "new");
    } catch (const plat::FileError &e) {
      return e.Reason().find("控えも") != std::string::npos ? 0 : 6;
    }
    return 7;
  });
  if (result == Unreachable) GTEST_SKIP() << "the temporary folder is private to root";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), "old");
}

// Temporary files of crashed saves go with the next save of the same file;
// one that a save in progress holds locked, and those of other files, stay.
TEST(AtomicFileWriter, TheNextSaveRemovesStaleTemporaryFiles) {
  TempDir dir;
  std::string path = dir.File("doc");
  WriteBytes(path, "old");
  // Only a dot, the target's name, another dot and exactly six characters count as a leftover of
  // this file. The others have a different name, eight characters or no ending at all.
  for (const char *name : {".doc.AbC123", ".doc.LoCkEd", ".other.AbC123", ".doc.toolong1", ".doc"})
    WriteBytes(dir.File(name), "leftover");
  // A flock belongs to the open file, not to the process, so this descriptor conflicts with the
  // one the save opens and can play another save in progress.
  int held = open(dir.File(".doc.LoCkEd").c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  plat::WriteFileAtomically(path, "new");
  close(held);
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_FALSE(fs::exists(dir.File(".doc.AbC123")));
  for (const char *kept : {".doc.LoCkEd", ".other.AbC123", ".doc.toolong1", ".doc"})
    EXPECT_TRUE(fs::exists(dir.File(kept))) << kept;
}

// Temporary files of our naming that killed saves left, of any file of the
// folder, go when a file there is saved or opened; what is not plainly ours
// and stale stays: a locked one (a save in progress), one of another user, a
// link or a folder of that name, and names that only look alike.
TEST(RemoveStaleTemporaries, RemovesOnlyStaleTemporaryFilesOfOurNaming) {
  TempDir dir;
  const std::vector<std::string> stale = {".doc.torvel-AbC123", ".other.txt.torvel-Zz9999",
                                          ".torvel-x1Y2z3"};
  const std::vector<std::string> kept = {
      ".doc.torvel-LoCkEd", ".theirs.torvel-AbC123", ".notes.backup",
      ".doc.torvel-AbC12",  ".doc.torvel-AbC12!",    "doc.torvel-AbC123",
      "..torvel-AbC123x",   ".link.torvel-AbC123",   ".dir.torvel-AbC123"};
  for (const auto &name : stale)
    WriteBytes(dir.File(name), "leftover");
  for (const auto &name : kept) {
    if (name != ".link.torvel-AbC123" && name != ".dir.torvel-AbC123")
      WriteBytes(dir.File(name), "kept");
  }
  fs::create_symlink(dir.File(".doc.torvel-AbC123"), dir.File(".link.torvel-AbC123"));
  fs::create_directory(dir.File(".dir.torvel-AbC123"));
  const bool otherUser =
      geteuid() == 0 && chown(dir.File(".theirs.torvel-AbC123").c_str(), 65534, 65534) == 0;
  int held = open(dir.File(".doc.torvel-LoCkEd").c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  EXPECT_EQ(plat::RemoveStaleTemporaries(dir.Path), 3);
  close(held);
  for (const auto &name : stale)
    EXPECT_FALSE(fs::exists(dir.File(name))) << name;
  for (const auto &name : kept) {
    if (name == ".theirs.torvel-AbC123" && !otherUser) continue;
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir.File(name)))) << name;
  }

  // A save of any file there does the same.
  WriteBytes(dir.File(".doc.torvel-AbC123"), "leftover");
  plat::WriteFileAtomically(dir.File("another.txt"), "x");
  EXPECT_FALSE(fs::exists(dir.File(".doc.torvel-AbC123")));
}

// A save in progress keeps its temporary file locked, so that the check
// above can tell it from a leftover.
TEST(AtomicFileWriter, TheTemporaryFileIsLockedWhileWritten) {
  TempDir dir;
  plat::AtomicFileWriter writer(dir.File("doc"));
  writer.Write("part");
  std::string temp;
  // The target does not exist before the commit, so the single entry found here is the temporary
  // file.
  for (const auto &e : fs::directory_iterator(dir.Path))
    temp = e.path().string();
  ASSERT_FALSE(temp.empty());
  int other = open(temp.c_str(), O_RDONLY);
  // Without LOCK_NB this call would wait forever for a lock that the same thread holds through the
  // writer.
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
  writer.Commit();
}

// Writing in place needs an existing file, so here there is nothing to fall back to and the
// folder's EACCES must come through.
TEST(AtomicFileWriter, ReadOnlyFolderWithoutFileIsAnError) {
  TempDir dir;
  if (geteuid() != 0) chmod(dir.Path.c_str(), 0555);
  int result = AsUnprivilegedUser(dir, dir.File("doc"), [](const char *file) {
    try {
      plat::WriteFileAtomically(file, "new");
    } catch (const plat::FileError &e) {
      return e.Errno == EACCES ? 0 : 3;
    }
    return 4;
  });
  if (result == Unreachable) GTEST_SKIP() << "the temporary folder is private to root";
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(fs::exists(dir.File("doc")));
}

TEST(AtomicFileWriter, AReadOnlyFileIsNotReplacedThroughItsFolder) {
  TempDir dir;
  std::string path = dir.File("doc");
  WriteBytes(path, "old");
  chmod(path.c_str(), 0444);
  // Replacing a file by rename needs write access to the folder only. The folder is therefore
  // given to the unprivileged user, which leaves the file's own mode 0444 as the one reason to
  // refuse the save.
  if (geteuid() == 0 && chown(dir.Path.c_str(), 65534, 65534) != 0) GTEST_SKIP();
  int result = AsUnprivilegedUser(dir, path, [](const char *file) {
    try {
      plat::WriteFileAtomically(file, "new");
    } catch (const plat::FileError &e) {
      return e.Errno == EACCES ? 0 : 5;
    }
    return 6;
  });
  if (result == Unreachable) GTEST_SKIP() << "the temporary folder is private to root";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), "old");
}

} // namespace

// An empty path stays empty, since adding a slash would turn it into the root. For "/a/b//",
// WithSlash adds nothing, WithoutSlash strips both slashes, and FolderPart keeps everything up to
// the last one; the root itself is never stripped.
TEST(FilePaths, SlashesAndFolderParts) {
  struct Case {
    std::string path, withSlash, withoutSlash, folderPart;
  };
  const Case cases[] = {
      {"", "", "", ""},
      {"/", "/", "/", "/"},
      {"/a/b", "/a/b/", "/a/b", "/a/"},
      {"/a/b//", "/a/b//", "/a/b", "/a/b//"},
      {"name.txt", "name.txt/", "name.txt", ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(plat::WithSlash(c.path), c.withSlash) << c.path;
    EXPECT_EQ(plat::WithoutSlash(c.path), c.withoutSlash) << c.path;
    EXPECT_EQ(plat::FolderPart(c.path), c.folderPart) << c.path;
  }
}

TEST(FilePaths, FoldersAreMadeAndTold) {
  TempDir dir;
  WriteBytes(dir.File("file"), "x");
  EXPECT_TRUE(plat::IsFolder(dir.Path));
  EXPECT_FALSE(plat::IsFolder(dir.File("file")));
  EXPECT_TRUE(plat::PathExists(dir.File("file")));
  EXPECT_FALSE(plat::PathExists(dir.File("none")));
  EXPECT_FALSE(plat::IsFolder(""));
  EXPECT_FALSE(plat::PathExists(""));
  EXPECT_TRUE(plat::MakeFolders(dir.File("a/b/c"), 0700));
  EXPECT_TRUE(plat::IsFolder(dir.File("a/b/c")));
  EXPECT_TRUE(plat::MakeFolders(dir.File("a/b/c"), 0700)); // already there
  // A plain file stands in the middle of the path, so no folder can be made below it.
  EXPECT_FALSE(plat::MakeFolders(dir.File("file/sub"), 0700));
}

// The user reads the reason in Japanese; standard error and the command-line
// tools keep the system's English.
TEST(FailureReason, AFileErrorGivesTheJapaneseTextWithoutThePath) {
  const plat::FileError full("/x/a.txt", ENOSPC);
  EXPECT_EQ(plat::FailureReason(full), "デバイスに空き領域がありません");
  EXPECT_EQ(std::string(full.what()), std::string("/x/a.txt: ") + std::strerror(ENOSPC));
  const plat::FileError detailed("/x/a.txt", EIO, "put back", "元に戻しました");
  EXPECT_EQ(plat::FailureReason(detailed), plat::ErrnoText(EIO) + "\r\n元に戻しました");
  EXPECT_EQ(plat::FailureReason(std::runtime_error("壊れています")), "壊れています");
}

TEST(FileReader, ReadsOrMapsTheBytes) {
  TempDir dir;
  const std::string bytes = std::string(3 * plat::PageSize() + 5, 'a') + "\r\nend";
  WriteBytes(dir.File("f"), bytes);
  plat::FileReader mapped(dir.File("f"));
  EXPECT_EQ(mapped.Size(), bytes.size());
  EXPECT_EQ(mapped.Map(), bytes);
  mapped.DropMapped(0, bytes.size()); // read again where touched
  EXPECT_EQ(mapped.Map(), bytes);
  plat::FileReader read(dir.File("f"));
  std::string got = "kept ";
  read.ReadAll(got);
  EXPECT_EQ(got, "kept " + bytes);

  WriteBytes(dir.File("empty"), "");
  plat::FileReader empty(dir.File("empty"));
  EXPECT_TRUE(empty.Map().empty());
  got.clear();
  empty.ReadAll(got);
  EXPECT_EQ(got, "");
}

// A pipe without a writer is refused at once instead of waiting for ever.
TEST(FileReader, OnlyARegularFileIsOpened) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("folder"));
  struct Case {
    std::string path;
    int err;
    const char *detail;
  } cases[] = {
      {dir.File("fifo"), EINVAL, "not a regular file"},
      {"/dev/zero", EINVAL, "not a regular file"},
      {dir.File("folder"), EISDIR, ""},
      {dir.File("missing"), ENOENT, ""},
  };
  for (const Case &c : cases) {
    try {
      plat::FileReader file(c.path);
      ADD_FAILURE() << c.path << " was opened";
    } catch (const plat::FileError &e) {
      EXPECT_EQ(e.Errno, c.err) << c.path;
      EXPECT_NE(e.Detail.find(c.detail), std::string::npos) << c.path;
    }
  }
}

TEST(FileReader, KnowsWhenStandardOutputIsTheFileItself) {
  TempDir dir;
  WriteBytes(dir.File("in"), "x");
  plat::FileReader file(dir.File("in"));
  EXPECT_FALSE(file.IsStandardOutput());
  const int saved = ::dup(STDOUT_FILENO);
  FILE *out = std::fopen(dir.File("in").c_str(), "a");
  ASSERT_NE(out, nullptr);
  ::dup2(::fileno(out), STDOUT_FILENO);
  const bool same = file.IsStandardOutput();
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  std::fclose(out);
  EXPECT_TRUE(same);
}
