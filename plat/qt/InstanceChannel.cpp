#include "plat/qt/InstanceChannel.h"

#include "plat/ErrorGuard.h"
#include "plat/LocalListener.h"

#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace plat {

long SocketPeerUid(int fd) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return -1;
  return static_cast<long>(cred.uid);
}

InstanceServer::InstanceServer(QObject *parent)
    : QObject(parent), PeerUid(SocketPeerUid), Now([] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
      }),
      FSweep(new QTimer(this)), FResume(new QTimer(this)),
      FSpare(std::make_unique<SpareDescriptor>()) {
  FSweep->setInterval(1000);
  connect(FSweep, &QTimer::timeout, this, &InstanceServer::DropIdlePeers);
  // After a shortage nothing could be taken off the queue: listening waits a
  // moment instead of spinning on a socket that stays readable.
  FResume->setSingleShot(true);
  FResume->setInterval(200);
  connect(FResume, &QTimer::timeout, this, [this] {
    if (FNotifier) FNotifier->setEnabled(true);
  });
}

InstanceServer::~InstanceServer() {
  Close();
  for (const auto &p : FPeers)
    ::close(p->fd);
}

bool InstanceServer::Listen(const QString &path, QString *error) {
  Close();
  std::string why, notice;
  FListenFd = ListenLocal(path.toStdString(), &why, &notice);
  if (!notice.empty()) std::fprintf(stderr, "torvel: %s\n", notice.c_str());
  if (FListenFd < 0) {
    if (error) *error = QString::fromStdString(why);
    return false;
  }
  FNotifier = new QSocketNotifier(FListenFd, QSocketNotifier::Read, this);
  connect(FNotifier, &QSocketNotifier::activated, this, &InstanceServer::Accept);
  FSweep->start();
  return true;
}

void InstanceServer::Close() {
  delete FNotifier;
  FNotifier = nullptr;
  if (FListenFd >= 0) ::close(std::exchange(FListenFd, -1));
  FSweep->stop();
  FResume->stop();
}

// Says what happened on standard error, once a minute at most: a flood of
// connections must not become a flood of lines.
void InstanceServer::Say(const std::string &what) {
  const int64_t now = Now();
  if (FSaidAt != 0 && now - FSaidAt < 60000) return;
  FSaidAt = now;
  std::fprintf(stderr, "torvel: %s\n", what.c_str());
}

void InstanceServer::Accept() {
  while (FListenFd >= 0) {
    int fd = accept4(FListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) {
      // Peers must leave descriptors for the rest of the program (a new
      // window, a file, a thread's wake-up pipe): near the limit the oldest
      // peer makes room for the newcomer.
      if (NearDescriptorLimit(fd, Headroom) && !FPeers.empty()) {
        Say("the instance is running short of file descriptors; dropping the oldest "
            "connections, the instance keeps listening");
        DropOldestPeer();
      }
      // The cap makes room for the newcomer: a launch that is still
      // sending is younger than the peers that have been holding on.
      if (PeerCount() >= MaxPeers) {
        Say("more later launches are connected than the instance holds; dropping the oldest");
        DropOldestPeer();
      }
      Adopt(fd);
      continue;
    }
    int err = errno;
    if (err == EINTR || err == ECONNABORTED || err == EPROTO) continue;
    if (err == EAGAIN || err == EWOULDBLOCK) return;
    if (IsResourceShortage(err)) {
      Say(std::string("accepting a later launch failed (") + std::strerror(err) +
          "); dropping the oldest connections, the instance keeps listening");
      if (DropOldestPeer()) continue;
      if (FSpare->TurnAwayOne(FListenFd)) continue;
    } else {
      std::fprintf(stderr, "torvel: accepting a later launch failed: %s\n", std::strerror(err));
    }
    FNotifier->setEnabled(false);
    FResume->start();
    return;
  }
}

void InstanceServer::Adopt(int fd) {
  long uid = PeerUid ? PeerUid(fd) : -1;
  if (uid < 0 || static_cast<uid_t>(uid) != geteuid()) {
    ::close(fd);
    return;
  }
  auto peer = std::make_unique<Peer>();
  peer->fd = fd;
  peer->lastHeard = Now();
  const Connection id = peer->id = ++FLastId;
  peer->readable = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(peer->readable, &QSocketNotifier::activated, this, [this, id] { Read(id); });
  peer->writable = new QSocketNotifier(fd, QSocketNotifier::Write, this);
  peer->writable->setEnabled(false);
  connect(peer->writable, &QSocketNotifier::activated, this, [this, id] {
    if (Peer *p = Find(id); p && !Flush(*p)) Drop(id);
  });
  FPeers.push_back(std::move(peer));
}

InstanceServer::Peer *InstanceServer::Find(Connection id) {
  for (auto &p : FPeers)
    if (p->id == id) return p.get();
  return nullptr;
}

bool InstanceServer::DropOldestPeer() {
  auto oldest =
      std::min_element(FPeers.begin(), FPeers.end(),
                       [](const std::unique_ptr<Peer> &a, const std::unique_ptr<Peer> &b) {
                         return a->lastHeard < b->lastHeard;
                       });
  if (oldest == FPeers.end()) return false;
  Drop((*oldest)->id);
  return true;
}

void InstanceServer::DropIdlePeers() {
  const int64_t now = Now();
  std::vector<Connection> idle;
  for (const auto &p : FPeers)
    if (now - p->lastHeard >= IdleMs) idle.push_back(p->id);
  for (Connection id : idle)
    Drop(id);
}

// Closes the peer's descriptor now and releases what it held.
void InstanceServer::Drop(Connection id) {
  auto it = std::find_if(FPeers.begin(), FPeers.end(),
                         [id](const std::unique_ptr<Peer> &p) { return p->id == id; });
  if (it == FPeers.end()) return;
  std::unique_ptr<Peer> peer = std::move(*it);
  FPeers.erase(it);
  // The notifiers may be the senders of the signal being handled.
  peer->readable->setEnabled(false);
  peer->writable->setEnabled(false);
  peer->readable->deleteLater();
  peer->writable->deleteLater();
  ::close(peer->fd);
  if (OnGone) OnGone(id);
}

void InstanceServer::Read(Connection id) {
  Peer *peer = Find(id);
  if (!peer) return;
  char buffer[4096];
  ssize_t got = ::read(peer->fd, buffer, sizeof buffer);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (got <= 0) {
    Drop(id);
    return;
  }
  peer->lastHeard = Now();
  peer->reader.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
  while (auto r = peer->reader.Next()) {
    int64_t result = 0;
    // A failing handler must not end the instance: the sender gets 0, and
    // the failure is at least written down, as no window can say it here.
    plat::RunReporting(
        [&] {
          if (OnRequest) result = OnRequest(*r, id);
        },
        [](const std::string &text) {
          std::fprintf(stderr, "torvel: a later launch's request failed: %s\n", text.c_str());
        });
    // The handler may have run a nested event loop in which the peer went.
    peer = Find(id);
    if (!peer) return;
    Answer(*peer, result);
    // A peer that sends without reading its answers would grow the
    // instance's buffers without end.
    if (static_cast<int64_t>(peer->unsent.size()) > MaxUnreadReply) {
      Drop(id);
      return;
    }
  }
  if (peer->reader.Bad() || !Flush(*peer)) Drop(id);
}

void InstanceServer::Answer(Peer &peer, int64_t result) {
  peer.unsent += EncodeReply(result);
}

// Writes what the socket takes; false when the peer is gone.
bool InstanceServer::Flush(Peer &peer) {
  while (!peer.unsent.empty()) {
    ssize_t put = ::send(peer.fd, peer.unsent.data(), peer.unsent.size(), MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (put < 0) return false;
    peer.unsent.erase(0, static_cast<std::size_t>(put));
  }
  peer.writable->setEnabled(!peer.unsent.empty());
  return true;
}

InstanceClient::InstanceClient() : FSocket(new QLocalSocket) {}

InstanceClient::~InstanceClient() {
  delete FSocket;
}

bool InstanceClient::Connect(const QString &path, int timeoutMs) {
  FSocket->connectToServer(path);
  return FSocket->waitForConnected(timeoutMs);
}

std::optional<int64_t> InstanceClient::Send(const InstanceRequest &r, int timeoutMs) {
  std::string frame = EncodeRequest(r);
  if (FSocket->write(frame.data(), static_cast<qint64>(frame.size())) !=
      static_cast<qint64>(frame.size()))
    return std::nullopt;
  if (!FSocket->waitForBytesWritten(timeoutMs) && FSocket->bytesToWrite() > 0) return std::nullopt;
  QByteArray reply;
  while (reply.size() < static_cast<qsizetype>(ReplyFrameSize)) {
    if (FSocket->bytesAvailable() == 0 && !FSocket->waitForReadyRead(timeoutMs))
      return std::nullopt;
    reply += FSocket->read(static_cast<qint64>(ReplyFrameSize) - reply.size());
  }
  return DecodeReply(std::string_view(reply.constData(), static_cast<std::size_t>(reply.size())));
}

} // namespace plat
