/*
 * Performs one blocking HTTP GET on 127.0.0.1. RawGet connects with 20-second send and receive
 * timeouts and sends the target unaltered with Connection: close. It reads until the server
 * closes, times out or errs, then Parse takes the status and body. Any failure along the way
 * yields status 0 and an empty body.
 */
#include "tests/server/raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>

namespace velsite_test {
namespace {

// The timeout applies to each send or recv call on its own, not to the whole exchange.
constexpr int kTimeoutSeconds = 20;

int ConnectLoopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  timeval timeout{kTimeoutSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    // A failure or timeout returns false, the response stays empty and RawGet reports status 0.
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

std::string ReceiveAll(int fd) {
  std::string bytes;
  char buffer[4096];
  // Stops at close, error or timeout, keeping whatever arrived.
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

RawReply Parse(const std::string& response) {
  RawReply reply;
  if (!response.starts_with("HTTP/1.")) return reply;
  const std::size_t space = response.find(' ');
  // The status is the number after the first space: "HTTP/1.1 404 Not Found" gives 404. The body
  // is everything after the first blank line, with no chunk or length handling.
  if (space != std::string::npos) reply.status = std::atoi(response.c_str() + space + 1);
  const std::size_t bodyStart = response.find("\r\n\r\n");
  if (bodyStart != std::string::npos) reply.body = response.substr(bodyStart + 4);
  return reply;
}

}  // namespace

RawReply RawGet(int port, const std::string& target) {
  const int fd = ConnectLoopback(port);
  if (fd < 0) return {};
  const std::string request =
      "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  std::string response;
  if (SendAll(fd, request)) response = ReceiveAll(fd);
  close(fd);
  return Parse(response);
}

}  // namespace velsite_test
