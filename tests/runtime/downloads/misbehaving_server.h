// An HTTP server on loopback that answers each path with a scripted reply and
// misbehaves on purpose: error statuses, bodies cut short, no length, stalls.
// It runs on the test's own event loop.
#pragma once

#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vel::downloadtest {

struct ScriptedReply {
  enum class Then { Close, Stall };
  std::string head;  // status line and header lines, each ending in CRLF
  std::string body;
  std::size_t bodyBytesSent = std::string::npos;  // fewer than the body: cut short
  Then then = Then::Close;                        // after sending: close, or hold the line
  bool answers = true;                            // false: read the request, say nothing
};

// A complete answer with a status, a Content-Length when `withLength`, and a body.
ScriptedReply Answer(int status, const std::string& body, bool withLength = true,
                     const std::string& extraHeaders = {});

class MisbehavingServer {
 public:
  // With a TLS configuration the server speaks https.
  explicit MisbehavingServer(const std::optional<QSslConfiguration>& tls = std::nullopt);
  ~MisbehavingServer();

  // Paths without a route get 404.
  void Route(const std::string& path, ScriptedReply reply) { routes_[path] = std::move(reply); }
  std::string Url(const std::string& path) const;
  int RequestCount(const std::string& path) const;

 private:
  void Accept();
  void Serve(QTcpSocket* socket);

  std::unique_ptr<QTcpServer> server_;
  std::string scheme_;
  std::map<std::string, ScriptedReply> routes_;
  std::map<std::string, int> requests_;
  std::map<QTcpSocket*, QByteArray> pending_;
  std::set<QTcpSocket*> answered_;
  std::vector<QTcpSocket*> sockets_;
};

}  // namespace vel::downloadtest
