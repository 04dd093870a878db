// A loopback HTTP server in the test's own thread that answers each path with
// canned bytes, and misbehaves on purpose: it keeps the connection open
// without finishing, or closes it in the middle of a reply.
#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <string>
#include <vector>

namespace vel::qt::testing {

struct CannedReply {
  std::string bytes;   // sent as they are once the request head has arrived
  bool stall = false;  // then keep the connection open and send nothing more
};

// A full HTTP/1.1 answer with a correct Content-Length.
std::string HttpAnswer(int status, const std::string& reason, const std::string& body,
                       const std::string& extraHeaders = {});

class FaultyHttpServer {
 public:
  // Paths without a reply of their own get `fallback`.
  explicit FaultyHttpServer(CannedReply fallback);
  ~FaultyHttpServer();

  void SetReply(const std::string& path, CannedReply reply);
  int Port() const;
  std::string Url(const std::string& path) const;
  const std::vector<std::string>& RequestedPaths() const { return requestedPaths_; }

 private:
  void Accept();
  void Answer(QTcpSocket* socket);

  CannedReply fallback_;
  std::map<std::string, CannedReply> replies_;
  std::map<QTcpSocket*, std::string> pendingHeads_;
  std::vector<std::string> requestedPaths_;
  QTcpServer server_;  // last: its connections go before the state they use
};

// A loopback port that nothing listens on (connections are refused).
int RefusingPort();

}  // namespace vel::qt::testing
