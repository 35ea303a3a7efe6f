#include "plat/qt/InstanceChannel.h"

#include "plat/ErrorGuard.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <cstdio>
#include <exception>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

long SocketPeerUid(int fd) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return -1;
  return static_cast<long>(cred.uid);
}

InstanceServer::InstanceServer(QObject *parent)
    : QObject(parent), PeerUid(SocketPeerUid), FServer(new QLocalServer(this)) {
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  connect(FServer, &QLocalServer::newConnection, this, &InstanceServer::Accept);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::Listen(const QString &path, QString *error) {
  QLocalServer::removeServer(path);
  if (FServer->listen(path)) return true;
  if (error) *error = FServer->errorString();
  return false;
}

void InstanceServer::Close() {
  FServer->close();
}

void InstanceServer::Accept() {
  while (QLocalSocket *socket = FServer->nextPendingConnection()) {
    long uid = PeerUid ? PeerUid(static_cast<int>(socket->socketDescriptor())) : -1;
    if (uid < 0 || static_cast<uid_t>(uid) != geteuid()) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    Serve(socket);
  }
}

void InstanceServer::Serve(QLocalSocket *socket) {
  auto reader = std::make_shared<RequestReader>();
  auto id = reinterpret_cast<Connection>(socket);
  connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader, id] {
    reader->Feed(socket->readAll().toStdString());
    while (auto r = reader->Next()) {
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
      std::string reply = EncodeReply(result);
      socket->write(reply.data(), static_cast<qint64>(reply.size()));
    }
    if (reader->Bad()) socket->abort();
  });
  connect(socket, &QLocalSocket::disconnected, this, [this, socket, id] {
    if (OnGone) OnGone(id);
    socket->deleteLater();
  });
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
