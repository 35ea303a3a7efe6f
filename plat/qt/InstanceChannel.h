// The local socket through which later launches reach the running instance.
// The server runs on the user-interface thread: requests are served between
// events, also inside a modal dialog's event loop. Only peers running as this
// user are accepted (SO_PEERCRED), on top of the private 0700 folder.
#pragma once

#include "plat/InstanceFrame.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <vector>

class QLocalSocket;
class QSocketNotifier;
class QTimer;

namespace plat {

class SpareDescriptor;

class InstanceServer : public QObject {
  Q_OBJECT
public:
  using Connection = std::uintptr_t;
  using Handler = std::function<int64_t(const InstanceRequest &, Connection)>;

  explicit InstanceServer(QObject *parent = nullptr);
  ~InstanceServer() override;

  Handler OnRequest;                      // answers one request
  std::function<void(Connection)> OnGone; // a peer disconnected or was dropped
  // The user id a peer runs as, read from the socket; tests replace it to
  // present a stranger. Returns -1 when it cannot be read.
  std::function<long(int fd)> PeerUid;
  // Milliseconds of a steady clock, for the idle time of peers; tests
  // replace it.
  std::function<int64_t()> Now;

  // Limits that keep a hostile or stuck peer from starving the instance.
  int MaxPeers = 32;              // connections held at once
  int64_t IdleMs = 10000;         // a peer silent this long is dropped
  int64_t MaxUnreadReply = 65536; // reply bytes a peer may leave unread
  int Headroom = 32;              // descriptors peers leave to the rest of the program

  // Starts listening at `path`, replacing whatever stands there: a socket
  // file left behind by a crashed instance, or anything else (the caller
  // holds the instance lock in its private folder, so no live server can be
  // there). What was removed is said on standard error.
  bool Listen(const QString &path, QString *error);
  void Close();
  bool Listening() const { return FListenFd >= 0; }
  int PeerCount() const { return static_cast<int>(FPeers.size()); }
  // Drops every peer that has been silent for IdleMs; a timer runs it once a
  // second.
  void DropIdlePeers();

private:
  // A peer's socket is served here directly rather than through a Qt socket
  // object, so that dropping it frees its descriptor at once: when the
  // process is out of descriptors that is what lets the next one in.
  struct Peer {
    Connection id = 0;
    int fd = -1;
    QSocketNotifier *readable = nullptr;
    QSocketNotifier *writable = nullptr;
    RequestReader reader;
    std::string unsent; // replies the peer has not taken yet
    int64_t lastHeard = 0;
  };
  void Accept();
  bool DropOldestPeer();
  void Drop(Connection id);
  void Adopt(int fd);
  void Read(Connection id);
  void Answer(Peer &peer, int64_t result);
  bool Flush(Peer &peer);
  Peer *Find(Connection id);
  void Say(const std::string &what);
  int FListenFd = -1;
  QSocketNotifier *FNotifier = nullptr;
  QTimer *FSweep = nullptr;
  QTimer *FResume = nullptr;
  std::unique_ptr<SpareDescriptor> FSpare;
  std::vector<std::unique_ptr<Peer>> FPeers;
  int64_t FSaidAt = 0;
  Connection FLastId = 0;
};

// The later launch's side: a blocking client, for a process that shows no
// window and only hands its files over.
class InstanceClient {
public:
  InstanceClient();
  ~InstanceClient();
  bool Connect(const QString &path, int timeoutMs);
  // Sends one request and waits for its result; nullopt when the connection
  // failed or the answer was malformed.
  std::optional<int64_t> Send(const InstanceRequest &r, int timeoutMs);

private:
  QLocalSocket *FSocket;
};

long SocketPeerUid(int fd);

} // namespace plat
