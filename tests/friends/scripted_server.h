// A loopback TCP server that a test scripts: it records what its client
// sends and, once the first bytes have come, answers with the given pieces
// (one per turn of the event loop), then closes or keeps the connection open.
#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <string>
#include <vector>

namespace vel::friendstest {

class ScriptedServer {
 public:
  std::vector<std::string> answerPieces;
  bool closeAfterAnswer = true;

  ScriptedServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { Accept(); });
  }
  int Port() const { return server_.serverPort(); }
  const std::string& Received() const { return received_; }
  bool ClientGone() const { return clientGone_; }
  bool Connected() const { return client_ != nullptr; }

 private:
  void Accept() {
    client_ = server_.nextPendingConnection();
    QObject::connect(client_, &QTcpSocket::readyRead, [this] {
      const QByteArray data = client_->readAll();
      const bool first = received_.empty();
      received_.append(data.constData(), static_cast<std::size_t>(data.size()));
      if (first) SendPiece(0);
    });
    QObject::connect(client_, &QTcpSocket::disconnected, [this] { clientGone_ = true; });
  }

  void SendPiece(std::size_t index) {
    if (client_ == nullptr || client_->state() != QAbstractSocket::ConnectedState) return;
    if (index == answerPieces.size()) {
      if (closeAfterAnswer) client_->disconnectFromHost();
      return;
    }
    client_->write(answerPieces[index].data(), static_cast<qint64>(answerPieces[index].size()));
    client_->flush();
    QTimer::singleShot(1, client_, [this, index] { SendPiece(index + 1); });
  }

 private:
  QTcpServer server_;
  QTcpSocket* client_ = nullptr;
  std::string received_;
  bool clientGone_ = false;
};

}  // namespace vel::friendstest
