/*
 * Wraps one QTcpSocket as a program-facing client. Connect blocks in a nested event loop until the
 * socket connects, fails or reaches its deadline. Incoming bytes and the peer's close come in
 * through socket signals and are raised as events. The closing_ flag is set around every abort the
 * program makes, so the signals that abort causes raise nothing.
 */
#include "runtime/qt/widgets/qt_tcp_client.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>

namespace vel::qt {

TcpClientControl::TcpClientControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                                   int connectTimeoutMs)
    : WidgetControl<TcpClient>(def, ref, sink),
      socket_(std::make_unique<QTcpSocket>()),
      connectTimeoutMs_(connectTimeoutMs) {
  QObject::connect(socket_.get(), &QTcpSocket::readyRead, [this] { DeliverArrivedBytes(); });
  QObject::connect(socket_.get(), &QTcpSocket::disconnected, [this] { OnPeerClosed(); });
}

// The connection ends with the control (its window closing), silently.
TcpClientControl::~TcpClientControl() {
  closing_ = true;
  // Removes this object's connections to the socket, so the lambdas capturing this cannot run
  // during the abort or afterwards.
  socket_->disconnect();
  socket_->abort();
}

bool TcpClientControl::Connect(const std::string& host, int port) {
  if (socket_->state() != QAbstractSocket::UnconnectedState) Disconnect();
  // Ports outside 1 to 65535 do not fit a quint16.
  if (port <= 0 || port > 65535) return false;
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  auto quit = [&loop] { loop.quit(); };
  // Any of the three signals (deadline, connected or error) ends the nested loop. Connecting them
  // with the loop as context ties them to this call's lifetime.
  QObject::connect(&deadline, &QTimer::timeout, &loop, quit);
  QObject::connect(socket_.get(), &QTcpSocket::connected, &loop, quit);
  QObject::connect(socket_.get(), &QTcpSocket::errorOccurred, &loop, quit);
  deadline.start(connectTimeoutMs_);
  socket_->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
  // connectToHost may settle the state at once. The loop then runs only while a connect is still
  // in progress, since no signal might come to quit it otherwise.
  if (socket_->state() != QAbstractSocket::ConnectedState &&
      socket_->state() != QAbstractSocket::UnconnectedState) {
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (socket_->state() == QAbstractSocket::ConnectedState) return true;
  // A failed or timed-out attempt is aborted with closing_ set, so it raises no connectionClosed.
  closing_ = true;
  socket_->abort();
  closing_ = false;
  return false;
}

bool TcpClientControl::Send(const std::string& bytes) {
  if (socket_->state() != QAbstractSocket::ConnectedState) return false;
  const qint64 size = static_cast<qint64>(bytes.size());
  // Reports success only when the socket took every byte into its write buffer. Sending them
  // happens later.
  return socket_->write(bytes.data(), size) == size;
}

void TcpClientControl::Disconnect() {
  closing_ = true;
  socket_->abort();
  closing_ = false;
}

bool TcpClientControl::Connected() const {
  return socket_->state() == QAbstractSocket::ConnectedState;
}

void TcpClientControl::DeliverArrivedBytes() {
  if (closing_) return;
  const QByteArray data = socket_->readAll();
  if (data.isEmpty() || !Events().dataArrival) return;
  // The bytes are copied into the event, so it can run after this buffer is gone.
  std::string bytes(data.constData(), static_cast<std::size_t>(data.size()));
  RaiseEvent([this, bytes] { Events().dataArrival(bytes); });
}

// Bytes that came with the close are delivered before the close itself.
void TcpClientControl::OnPeerClosed() {
  if (closing_) return;
  // Bytes still buffered are raised as a dataArrival before the connectionClosed.
  if (socket_->bytesAvailable() > 0) DeliverArrivedBytes();
  if (closing_) return;
  RaiseEvent(Events().connectionClosed);
}

}  // namespace vel::qt
