// The local socket through which later launches reach the running instance.
// The server runs on the user-interface thread: requests are served between
// events, also inside a modal dialog's event loop. Only peers running as this
// user are accepted (SO_PEERCRED), on top of the private 0700 folder.
#pragma once

#include "plat/InstanceFrame.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

namespace plat {

class InstanceServer : public QObject {
  Q_OBJECT
public:
  using Connection = std::uintptr_t;
  using Handler = std::function<int64_t(const InstanceRequest &, Connection)>;

  explicit InstanceServer(QObject *parent = nullptr);
  ~InstanceServer() override;

  Handler OnRequest;                      // answers one request
  std::function<void(Connection)> OnGone; // a peer disconnected
  // The user id a peer runs as, read from the socket; tests replace it to
  // present a stranger. Returns -1 when it cannot be read.
  std::function<long(int fd)> PeerUid;

  // Starts listening at `path`, replacing a socket file left behind by a
  // crashed instance (the caller holds the instance lock, so no live server
  // can be there).
  bool Listen(const QString &path, QString *error);
  void Close();

private:
  void Accept();
  void Serve(QLocalSocket *socket);
  QLocalServer *FServer;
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
