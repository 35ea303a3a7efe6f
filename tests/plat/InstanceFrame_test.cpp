/*
 * Tests how a launch talks to an instance already running: the framing of requests and replies,
 * the private folder that holds the socket, and the lock that lets one holder in. The framing
 * tests work on strings in memory. The folder tests use two fixtures that point the environment at
 * a fresh temporary folder, one through XDG_RUNTIME_DIR and one through the cache folder, and put
 * the old values back afterwards. InstanceDir gives the folder first, and the lock is then taken
 * inside it.
 */
#include "plat/InstanceFrame.h"
#include "plat/InstanceLock.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace plat;

TEST(InstanceFrame, RequestsSurviveArbitrarySplitting) {
  std::string stream =
      EncodeRequest({1030, 35, 0}) + EncodeRequest({1028, 2, 0xFF}) + EncodeRequest({1025, 2, -1});
  ASSERT_EQ(stream.size(), 3 * RequestFrameSize);
  // A stream socket keeps no message borders, so the reader has to hold a partial frame between
  // feeds. A chunk of 1 completes a frame only after many feeds, while a large one may complete
  // several at once, which is why Next is called until it has nothing more.
  for (std::size_t chunk : {1u, 5u, 24u, 72u}) {
    RequestReader reader;
    std::vector<InstanceRequest> got;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
      reader.Feed(std::string_view(stream).substr(at, chunk));
      while (auto r = reader.Next())
        got.push_back(*r);
    }
    ASSERT_EQ(got.size(), 3u) << "chunk " << chunk;
    EXPECT_EQ(got[0].message, 1030u);
    EXPECT_EQ(got[0].wParam, 35);
    EXPECT_EQ(got[1].lParam, 0xFF);
    // A negative value must come back with its sign, distinct from the 0xFF of the frame before.
    EXPECT_EQ(got[2].lParam, -1);
    EXPECT_FALSE(reader.Bad());
  }
}

TEST(InstanceFrame, MalformedStreamIsDroppedForGood) {
  RequestReader reader;
  reader.Feed(EncodeRequest({1030, 35, 0}));
  reader.Feed("GET / HTTP/1.1\r\n");
  reader.Feed(EncodeRequest({1025, 1, 51}));
  // The frame ahead of the garbage was whole, so it is still delivered although the bad bytes were
  // fed before the first Next.
  EXPECT_TRUE(reader.Next().has_value());
  EXPECT_FALSE(reader.Next().has_value());
  EXPECT_TRUE(reader.Bad());
  // Once bad, the reader stays bad: a well-formed frame fed later is not picked up, since the
  // border between frames is lost.
  reader.Feed(EncodeRequest({1025, 1, 51}));
  EXPECT_FALSE(reader.Next().has_value());
}

TEST(InstanceFrame, BadMagicIsSeenBeforeTheFrameIsComplete) {
  RequestReader reader;
  // Two bytes are enough to refuse the stream; waiting for a full frame would leave a wrong peer
  // hanging.
  reader.Feed("TX");
  EXPECT_FALSE(reader.Next().has_value());
  EXPECT_TRUE(reader.Bad());
}

TEST(InstanceFrame, Replies) {
  EXPECT_EQ(DecodeReply(EncodeReply(3)), 3);
  EXPECT_EQ(DecodeReply(EncodeReply(-7)), -7);
  EXPECT_FALSE(DecodeReply("TVRS").has_value());
  std::string wrong = EncodeReply(1);
  // The length stays right and only the first byte differs, so the refusal comes from the content.
  wrong[0] = 'X';
  EXPECT_FALSE(DecodeReply(wrong).has_value());
}

class InstanceDirTest : public ::testing::Test {
protected:
  // mkdtemp writes the final name over the X characters, so the template has to be a writable
  // array and not a literal.
  void SetUp() override {
    char tmpl[] = "/tmp/tvl-rt-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    FBase = tmpl;
    const char *old = std::getenv("XDG_RUNTIME_DIR");
    FOld = old ? old : "";
    // Tells a variable that was unset from one set to an empty string, so that TearDown restores
    // exactly what was there.
    FHadOld = old != nullptr;
    setenv("XDG_RUNTIME_DIR", FBase.c_str(), 1);
  }
  void TearDown() override {
    if (FHadOld)
      setenv("XDG_RUNTIME_DIR", FOld.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(FBase);
  }
  std::string FBase, FOld;
  bool FHadOld = false;
};

TEST_F(InstanceDirTest, CreatesAPrivateFolder) {
  std::string error;
  std::string dir = InstanceDir(&error);
  ASSERT_EQ(dir, FBase + "/KM271954-jp,Torvel") << error;
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(InstanceSocketPath(dir), dir + "/socket");
}

TEST_F(InstanceDirTest, RefusesAFolderOthersCanReach) {
  std::string dir = FBase + "/KM271954-jp,Torvel";
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  // mkdir's mode is cut by the umask; with a umask of 077 the folder would be private after all,
  // so the mode is set again.
  ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  std::string error;
  EXPECT_EQ(InstanceDir(&error), "");
  EXPECT_NE(error.find("not a private folder"), std::string::npos);
}

TEST_F(InstanceDirTest, RefusesASymbolicLink) {
  std::string target = FBase + "/elsewhere";
  ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
  // The target is itself a private folder of this user, so only the link can be the reason for the
  // refusal.
  ASSERT_EQ(symlink(target.c_str(), (FBase + "/KM271954-jp,Torvel").c_str()), 0);
  std::string error;
  EXPECT_EQ(InstanceDir(&error), "");
}

TEST_F(InstanceDirTest, OneHolderAtATimeAndReleaseOnDestruction) {
  std::string error;
  std::string dir = InstanceDir(&error);
  ASSERT_FALSE(dir.empty()) << error;
  {
    InstanceLock first;
    ASSERT_TRUE(first.TryAcquire(dir, &error)) << error;
    // Both locks live in one process, so the lock must also conflict between two objects there,
    // not just between processes.
    InstanceLock second;
    EXPECT_FALSE(second.TryAcquire(dir, &error));
    EXPECT_FALSE(second.Held());
  }
  InstanceLock third;
  EXPECT_TRUE(third.TryAcquire(dir, &error));
}

// Without XDG_RUNTIME_DIR the folder lies in the user's cache, where no
// other user can make it first: what anyone put in /tmp is never looked at.
class InstanceDirWithoutRuntimeTest : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tvl-cache-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    FCache = tmpl;
    Save("XDG_RUNTIME_DIR");
    Save("XDG_CACHE_HOME");
    unsetenv("XDG_RUNTIME_DIR");
    setenv("XDG_CACHE_HOME", FCache.c_str(), 1);
  }
  void TearDown() override {
    // Puts back each saved variable, or unsets it if it was not set before. A test that changes
    // another variable must call Save on it first.
    for (const auto &[name, value] : FSaved)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    std::filesystem::remove_all(FCache);
    if (!FHostile.empty()) std::filesystem::remove_all(FHostile);
  }
  void Save(const char *name) {
    const char *v = std::getenv(name);
    FSaved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  // What another user could have made at the old shared place, unless
  // something stands there already.
  void MakeHostile(bool asLink) {
    const std::string shared = "/tmp/torvel-" + std::to_string(geteuid());
    struct stat st {};
    // lstat also sees a dangling link. What stands there already is left alone, and FHostile stays
    // empty so that cleanup never deletes something the test did not make.
    if (lstat(shared.c_str(), &st) == 0) return;
    FHostile = shared;
    if (asLink) {
      ASSERT_EQ(symlink("/", shared.c_str()), 0);
    } else {
      ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
      ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    }
  }
  std::string FCache, FHostile;
  std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

TEST_F(InstanceDirWithoutRuntimeTest, APlaceTakenInTmpStopsNoStart) {
  // Runs once with a link and once with an open folder in the shared place; the path is freed at
  // the end of each round so the next can be made.
  for (bool asLink : {true, false}) {
    MakeHostile(asLink);
    std::string error;
    const std::string dir = InstanceDir(&error);
    ASSERT_FALSE(dir.empty()) << error;
    // rfind from position 0 can match only at the start, so this asks whether the path begins with
    // that prefix.
    EXPECT_EQ(dir.rfind(FCache + "/KM271954-jp,Torvel/runtime-", 0), 0u) << dir;
    struct stat st {};
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A later launch finds the same place, and the lock there.
    InstanceLock first, second;
    ASSERT_TRUE(first.TryAcquire(dir, &error)) << error;
    EXPECT_EQ(InstanceDir(&error), dir);
    EXPECT_FALSE(second.TryAcquire(InstanceDir(&error), &error));
    first.Release();
    // remove_all does not follow a link, so in the first round only the link goes, not the root
    // folder it points to.
    if (!FHostile.empty()) std::filesystem::remove_all(FHostile);
    FHostile.clear();
  }
}

TEST_F(InstanceDirWithoutRuntimeTest, TheCacheFolderMustBeOursAlone) {
  const std::string ours = FCache + "/KM271954-jp,Torvel";
  // Here the parent folder is the one with the wrong mode: the refusal must come even though no
  // runtime folder exists in it yet.
  ASSERT_EQ(mkdir(ours.c_str(), 0755), 0);
  ASSERT_EQ(chmod(ours.c_str(), 0755), 0);
  std::string error;
  EXPECT_EQ(InstanceDir(&error), "");
  EXPECT_NE(error.find("not a private folder"), std::string::npos) << error;
}

TEST_F(InstanceDirWithoutRuntimeTest, NoFolderAtAllIsSaid) {
  // SetUp did not save HOME, so it has to be saved before it is unset for TearDown to restore it.
  Save("HOME");
  unsetenv("XDG_CACHE_HOME");
  unsetenv("HOME");
  std::string error;
  EXPECT_EQ(InstanceDir(&error), "");
  EXPECT_NE(error.find("XDG_RUNTIME_DIR"), std::string::npos) << error;
}
