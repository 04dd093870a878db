#include "tests/runtime/downloads/misbehaving_server.h"

#include <QSslServer>

namespace vel::downloadtest {
namespace {

std::string ReasonOf(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

ScriptedReply Answer(int status, const std::string& body, bool withLength,
                     const std::string& extraHeaders) {
  ScriptedReply reply;
  reply.head = "HTTP/1.1 " + std::to_string(status) + " " + ReasonOf(status) + "\r\n" +
               "Connection: close\r\n" + extraHeaders;
  if (withLength) reply.head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  reply.body = body;
  return reply;
}

MisbehavingServer::MisbehavingServer(const std::optional<QSslConfiguration>& tls)
    : scheme_(tls ? "https" : "http") {
  if (tls) {
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(*tls);
    server_ = std::move(server);
  } else {
    server_ = std::make_unique<QTcpServer>();
  }
  QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, [this] { Accept(); });
  server_->listen(QHostAddress::LocalHost, 0);
}

MisbehavingServer::~MisbehavingServer() {
  server_->close();
  for (QTcpSocket* socket : sockets_) {
    socket->abort();
    delete socket;
  }
}

std::string MisbehavingServer::Url(const std::string& path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(server_->serverPort()) + path;
}

int MisbehavingServer::RequestCount(const std::string& path) const {
  const auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

void MisbehavingServer::Accept() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    socket->setParent(nullptr);
    sockets_.push_back(socket);
    QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Serve(socket); });
  }
}

// Answers once the request's head is in; one request per connection.
void MisbehavingServer::Serve(QTcpSocket* socket) {
  QByteArray& request = pending_[socket];
  request += socket->readAll();
  if (answered_.count(socket) != 0 || !request.contains("\r\n\r\n")) return;
  answered_.insert(socket);
  const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
  const std::string path = words.size() > 1 ? words[1].toStdString() : "/";
  ++requests_[path];
  const auto route = routes_.find(path);
  const ScriptedReply reply = route != routes_.end() ? route->second : Answer(404, "no route\n");
  if (!reply.answers) return;
  const std::string body = reply.body.substr(0, reply.bodyBytesSent);
  socket->write(QByteArray::fromStdString(reply.head + "\r\n" + body));
  if (reply.then == ScriptedReply::Then::Close) socket->disconnectFromHost();
}

}  // namespace vel::downloadtest
