// The TCP client control: a connection owned by a form, with a blocking
// connect and the received bytes delivered as events.
#pragma once

#include <QTcpSocket>
#include <memory>

#include "runtime/qt/widgets/qt_control_base.h"

namespace vel::qt {

inline constexpr int kTcpConnectTimeoutMs = 10000;

class TcpClientControl : public WidgetControl<TcpClient> {
 public:
  TcpClientControl(const ControlDef& def, ControlRef ref, EventSink& sink,
                   int connectTimeoutMs = kTcpConnectTimeoutMs);
  ~TcpClientControl() override;

  // Blocks until connected, refused or timed out, keeping the windows painted
  // (user input waits). A connection that was open is closed first.
  bool Connect(const std::string& host, int port) override;
  bool Send(const std::string& bytes) override;
  // Ends the connection at once; no connectionClosed event follows.
  void Disconnect() override;
  bool Connected() const override;

 private:
  void DeliverArrivedBytes();
  void OnPeerClosed();

  std::unique_ptr<QTcpSocket> socket_;
  int connectTimeoutMs_;
  bool closing_ = false;  // the program itself is ending the connection
};

}  // namespace vel::qt
