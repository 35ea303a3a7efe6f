/*
 * Drives an InstanceServer over a real Unix socket in a temporary directory, with InstanceClient,
 * QLocalSocket or raw descriptors as its peers. The server works only while this thread's event
 * loop runs, so blocking clients go to a second thread and raw sockets alternate with
 * processEvents. The fixture records requests in seen and ended connections in gone. Several tests
 * replace the server's hooks or limits, and two lower the descriptor limit of the whole process
 * and must put it back.
 */
#include "plat/qt/InstanceChannel.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace plat;

namespace {

// Runs `work` on another thread (the blocking client side) while this thread
// serves events, until the work is finished.
template <class F> auto ServeWhile(F work) {
  // A blocking client on this thread would wait for a server that cannot run. The zero timeout
  // only polls the future, and get() also rethrows what the work threw.
  auto future = std::async(std::launch::async, work);
  while (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return future.get();
}

struct ServerFixture : ::testing::Test {
  // Declared before the server, so it is destroyed after it and the socket's directory outlives
  // the server.
  QTemporaryDir dir;
  QString path;
  InstanceServer server;
  std::vector<InstanceRequest> seen;
  std::vector<InstanceServer::Connection> gone;
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("s");
    // Answering wParam + 1 ties each answer to its request: wParam 10 must come back as 11.
    server.OnRequest = [this](const InstanceRequest &r, InstanceServer::Connection) {
      seen.push_back(r);
      return r.wParam + 1;
    };
    server.OnGone = [this](InstanceServer::Connection c) { gone.push_back(c); };
    QString error;
    ASSERT_TRUE(server.Listen(path, &error)) << error.toStdString();
  }
};

} // namespace

TEST_F(ServerFixture, RequestsAreAnsweredInOrder) {
  auto results = ServeWhile([&] {
    InstanceClient client;
    // An unanswered request is stored as -1, which no request here can produce, so a lost answer
    // shows up in its place.
    std::vector<int64_t> out;
    if (!client.Connect(path, 2000)) return out;
    for (int i = 0; i < 3; ++i)
      out.push_back(client.Send({1028, i * 10, 7}, 2000).value_or(-1));
    return out;
  });
  EXPECT_EQ(results, (std::vector<int64_t>{1, 11, 21}));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].message, 1028u);
  EXPECT_EQ(seen[2].lParam, 7);
}

TEST_F(ServerFixture, AStrangerIsTurnedAway) {
  // One more than our own uid can never match, so every peer looks like another user.
  server.PeerUid = [](int) { return static_cast<long>(geteuid()) + 1; };
  auto result = ServeWhile([&] {
    InstanceClient client;
    // A failed connect returns a value and so fails the test: the refusal must show as a request
    // without an answer.
    if (!client.Connect(path, 2000)) return std::optional<int64_t>(-2);
    return client.Send({1030, 35, 0}, 2000);
  });
  EXPECT_FALSE(result.has_value());
  EXPECT_TRUE(seen.empty());
}

TEST_F(ServerFixture, GarbageDropsTheConnectionAndTheServerGoesOn) {
  ServeWhile([&] {
    QLocalSocket raw;
    raw.connectToServer(path);
    if (!raw.waitForConnected(2000)) return false;
    raw.write("garbage that is no frame at all");
    raw.waitForBytesWritten(2000);
    return raw.waitForDisconnected(2000);
  });
  EXPECT_TRUE(seen.empty());
  // A second, well-formed client shows that only the bad connection was lost.
  auto ok = ServeWhile([&] {
    InstanceClient client;
    return client.Connect(path, 2000) && client.Send({1030, 1, 0}, 2000) == 2;
  });
  EXPECT_TRUE(ok);
}

TEST_F(ServerFixture, AFailingHandlerAnswersZeroIsLoggedAndTheConnectionGoesOn) {
  server.OnRequest = [](const InstanceRequest &r, InstanceServer::Connection) -> int64_t {
    if (r.wParam == 0) throw std::runtime_error("no window for it");
    return r.wParam + 1;
  };
  testing::internal::CaptureStderr();
  auto results = ServeWhile([&] {
    InstanceClient client;
    std::vector<int64_t> out;
    if (!client.Connect(path, 2000)) return out;
    // The failing request comes first, so the 6 for wParam 5 proves that the same connection
    // survived. The 0 before it is a real answer, since a missing one would be -1.
    for (int w : {0, 5})
      out.push_back(client.Send({1030, w, 0}, 2000).value_or(-1));
    return out;
  });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(results, (std::vector<int64_t>{0, 6}));
  EXPECT_NE(err.find("no window for it"), std::string::npos) << err;
}

TEST_F(ServerFixture, DisconnectIsReported) {
  ServeWhile([&] {
    InstanceClient client;
    client.Connect(path, 2000);
    return client.Send({1030, 35, 0}, 2000);
  });
  // The client is gone; its disconnect is delivered by the event loop.
  for (int i = 0; i < 200 && gone.empty(); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(gone.size(), 1u);
}

TEST(InstanceServer, AStaleSocketFileDoesNotBlockListening) {
  QTemporaryDir dir;
  QString path = dir.filePath("s");
  // What a killed instance leaves: a bound socket file nobody listens on.
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.toLocal8Bit().constData());
  // bind() creates the file and close() does not remove it, so the path stays occupied with no
  // listener behind it.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
  close(fd);
  InstanceServer second;
  QString error;
  EXPECT_TRUE(second.Listen(path, &error)) << error.toStdString();
}

namespace {

// A raw client socket connected to `path`, or -1.
int RawConnect(const QString &path) {
  // Non-blocking, because the thread that connects is also the one that runs the server and must
  // not get stuck here.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.toLocal8Bit().constData());
  if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The number of rounds is bounded, so a condition that never comes true fails the test instead of
// hanging it.
template <class P> bool EventsUntil(P done) {
  for (int i = 0; i < 1000 && !done(); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// The count includes the descriptor the iterator itself holds on /proc/self/fd, so it is one
// higher than what stays open afterwards.
int OpenDescriptors() {
  int n = 0;
  for (const auto &e : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)e;
    ++n;
  }
  return n;
}

} // namespace

// With every descriptor of the process in use, accept() fails with EMFILE:
// the server must go on listening at its path and make room by dropping the
// oldest peer, instead of closing and deleting its socket.
TEST_F(ServerFixture, RunningOutOfDescriptorsKeepsTheServerListening) {
  server.Headroom = 0; // as when the rest of the program took the descriptors
  testing::internal::CaptureStderr();
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  rlimit low = old;
  // Both ends of a connection live in this process, so each takes two descriptors: about 20
  // connections use up the 40 left over. Only the soft limit is lowered, which lets it be raised
  // again without privileges.
  low.rlim_cur = static_cast<rlim_t>(OpenDescriptors() + 40);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> clients;
  for (int i = 0; i < 200; ++i) {
    int fd = RawConnect(path);
    // Running out of descriptors on the client side is the expected way out of this loop.
    if (fd < 0) break;
    clients.push_back(fd);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  for (int i = 0; i < 20; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // Read while the clients still hold their descriptors, which is the state the test is about.
  bool listening = server.Listening();
  for (int fd : clients)
    close(fd);
  // Still under the low limit: the next launch gets in and is answered.
  EXPECT_TRUE(EventsUntil([&] { return server.PeerCount() == 0; }));
  auto ok = ServeWhile([&] {
    InstanceClient client;
    return client.Connect(path, 2000) && client.Send({1030, 1, 0}, 2000) == 2;
  });
  // Restored before the remaining checks, as the limit would otherwise carry over into later tests
  // of this process.
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
  std::string err = testing::internal::GetCapturedStderr();

  EXPECT_GT(clients.size(), 10u);
  EXPECT_TRUE(listening);
  EXPECT_TRUE(std::filesystem::is_socket(path.toStdString()));
  EXPECT_FALSE(gone.empty()) << "no peer was dropped to make room";
  EXPECT_NE(err.find("Too many open files"), std::string::npos) << err;
  EXPECT_TRUE(ok);
}

// Peers leave descriptors to the rest of the program: with connections
// piling up near the limit a file can still be opened (a window's file, a
// thread's wake-up pipe), because the oldest peers made room.
TEST_F(ServerFixture, PeersLeaveDescriptorsForTheRestOfTheProgram) {
  server.MaxPeers = 1000; // the limit on descriptors comes first here
  testing::internal::CaptureStderr();
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  rlimit low = old;
  // The clients ask for more than this allows: with a Headroom of 10 there would be 30 descriptors
  // to spare, while 20 connections with two ends each want 40.
  low.rlim_cur = static_cast<rlim_t>(OpenDescriptors() + 3 * server.Headroom);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> clients;
  for (int i = 0; i < 2 * server.Headroom; ++i) {
    clients.push_back(RawConnect(path));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  for (int i = 0; i < 50; ++i) // let every connection be taken
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // Must come before the clients are closed, since closing them would free descriptors and prove
  // nothing.
  int file = open("/dev/null", O_RDONLY);
  int peers = server.PeerCount();
  if (file >= 0) close(file);
  for (int fd : clients)
    close(fd);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_GE(file, 0);
  EXPECT_GT(peers, 0);
  EXPECT_FALSE(gone.empty());
  EXPECT_NE(err.find("running short of file descriptors"), std::string::npos) << err;
}

TEST_F(ServerFixture, APeerSilentForTheIdleTimeIsDropped) {
  // A clock the test moves by hand; it is installed before the peers connect so that their idle
  // time is counted on it.
  int64_t now = 1000;
  server.Now = [&] { return now; };
  int quiet = RawConnect(path);
  int talker = RawConnect(path);
  // Both peers must be taken in at time 1000; one accepted after the clock moved would count as
  // active later.
  ASSERT_TRUE(EventsUntil([&] { return server.PeerCount() == 2; }));
  now += server.IdleMs - 1;
  std::string frame = EncodeRequest({1028, 0, 0});
  ASSERT_EQ(write(talker, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
  // The request has to be handled before the clock moves on. At 1000 + IdleMs the talker has then
  // been silent for 1 and the quiet peer for exactly IdleMs, which is already enough to be
  // dropped.
  ASSERT_TRUE(EventsUntil([&] { return seen.size() == 1; }));
  now += 1;
  server.DropIdlePeers();
  EXPECT_EQ(server.PeerCount(), 1);
  EXPECT_EQ(gone.size(), 1u);
  close(quiet);
  close(talker);
}

TEST_F(ServerFixture, TheHeldConnectionsAreCapped) {
  server.MaxPeers = 3;
  std::vector<int> clients;
  for (int i = 0; i < 5; ++i)
    clients.push_back(RawConnect(path));
  // Five connections against a cap of three leave two to be dropped.
  EXPECT_TRUE(EventsUntil([&] { return gone.size() == 2; }));
  EXPECT_EQ(server.PeerCount(), 3);
  for (int fd : clients)
    close(fd);
}

TEST_F(ServerFixture, APeerThatNeverReadsItsAnswersIsDropped) {
  int fd = RawConnect(path);
  ASSERT_GE(fd, 0);
  std::string frames;
  for (int i = 0; i < 4096; ++i)
    frames += EncodeRequest({1028, 0, 0});
  bool dropped = EventsUntil([&] {
    // MSG_DONTWAIT keeps this thread free to run the server once the buffers are full, and
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the process.
    ssize_t put = send(fd, frames.data(), frames.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    (void)put;
    return !gone.empty();
  });
  EXPECT_TRUE(dropped);
  EXPECT_EQ(server.PeerCount(), 0);
  close(fd);
}

TEST(InstanceServer, AFolderAtTheSocketPathIsReplaced) {
  QTemporaryDir dir;
  QString path = dir.filePath("s");
  // The subfolder makes the folder non-empty, so a plain rmdir could not clear the path.
  std::filesystem::create_directories(path.toStdString() + "/inside");
  InstanceServer server;
  QString error;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(server.Listen(path, &error)) << error.toStdString();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::filesystem::is_socket(path.toStdString()));
  EXPECT_NE(err.find("removed a folder"), std::string::npos) << err;
  // The comparison is exact: read and write for the owner (0600) and nothing for group or others.
  EXPECT_EQ(std::filesystem::status(path.toStdString()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
