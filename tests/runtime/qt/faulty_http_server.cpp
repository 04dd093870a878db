/*
 * Serves loopback connections from a per-path table of canned bytes. Accept takes each pending
 * socket, parents it to the server and opens an empty head buffer for it. Answer gathers bytes
 * until a blank line ends the head, reads the path from the request line and logs it. It then
 * writes the matching reply, or the fallback, and closes the socket unless the reply stalls.
 */
#include "tests/runtime/qt/faulty_http_server.h"

#include <QHostAddress>

namespace vel::qt::testing {
namespace {

// "GET /path HTTP/1.1" gives "/path".
std::string RequestPath(const std::string& head) {
  // The path lies between the first and second space; with no second space it runs to the end, so
  // "GET /a" gives "/a", and no space at all gives "".
  const std::size_t start = head.find(' ');
  if (start == std::string::npos) return {};
  const std::size_t end = head.find(' ', start + 1);
  return head.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

}  // namespace

std::string HttpAnswer(int status, const std::string& reason, const std::string& body,
                       const std::string& extraHeaders) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" +
         "Content-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders +
         "Connection: close\r\n\r\n" + body;
}

FaultyHttpServer::FaultyHttpServer(CannedReply fallback) : fallback_(std::move(fallback)) {
  QObject::connect(&server_, &QTcpServer::newConnection, [this] { Accept(); });
  // Port 0 lets the system choose a free port, which Port and Url then report.
  server_.listen(QHostAddress::LocalHost, 0);
}

FaultyHttpServer::~FaultyHttpServer() { server_.close(); }

void FaultyHttpServer::SetReply(const std::string& path, CannedReply reply) {
  replies_[path] = std::move(reply);
}

int FaultyHttpServer::Port() const { return server_.serverPort(); }

std::string FaultyHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(Port()) + path;
}

void FaultyHttpServer::Accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    socket->setParent(&server_);
    // operator[] inserts an empty head for the socket, and Answer ignores any socket without one.
    pendingHeads_[socket];
    QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Answer(socket); });
    // Bytes that arrived before the connect raise no readyRead, so they are answered now.
    if (socket->bytesAvailable() > 0) Answer(socket);
  }
}

void FaultyHttpServer::Answer(QTcpSocket* socket) {
  auto pending = pendingHeads_.find(socket);
  if (pending == pendingHeads_.end()) return;
  const QByteArray data = socket->readAll();
  pending->second.append(data.constData(), static_cast<std::size_t>(data.size()));
  if (pending->second.find("\r\n\r\n") == std::string::npos) return;

  const std::string path = RequestPath(pending->second);
  // The entry is erased before writing, so later data on the same socket is dropped: one request
  // per connection.
  pendingHeads_.erase(pending);
  requestedPaths_.push_back(path);
  auto known = replies_.find(path);
  const CannedReply& reply = known == replies_.end() ? fallback_ : known->second;
  socket->write(reply.bytes.data(), static_cast<qint64>(reply.bytes.size()));
  socket->flush();
  if (!reply.stall) socket->disconnectFromHost();
}

int RefusingPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const int port = probe.serverPort();
  probe.close();
  return port;
}

}  // namespace vel::qt::testing
