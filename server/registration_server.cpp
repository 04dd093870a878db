#include "server/registration_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "server/registration_request.h"

namespace velsite {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxConversations = 64;

// GBK answers.
const std::string kAccepted = "ok|\xB3\xC9\xB9\xA6";                      // ok|成功
const std::string kExists = "err|\xD2\xD1\xB4\xE6\xD4\xDA";              // err|已存在
const std::string kMalformed = "err|\xB8\xF1\xCA\xBD\xB4\xED\xCE\xF3";   // err|格式错误
const std::string kTooLong = "err|\xCC\xAB\xB3\xA4";                     // err|太长
const std::string kBusy = "err|\xC3\xA6";                                // err|忙

int MillisecondsUntil(Clock::time_point moment) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(moment - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

void Log(const char* what, const std::string& detail = {}) {
  std::string printable = detail;
  for (char& c : printable) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  std::fprintf(stderr, "velsite: registration %s%s%s\n", what, detail.empty() ? "" : " ",
               printable.c_str());
  std::fflush(stderr);
}

void SendAll(int socket, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

RegistrationServer::RegistrationServer(ApplyFunction apply, RegistrationTiming timing)
    : apply_(std::move(apply)), timing_(timing) {
  if (::pipe2(stopPipe_, O_CLOEXEC) != 0) stopPipe_[0] = stopPipe_[1] = -1;
}

RegistrationServer::~RegistrationServer() {
  Stop();
  if (listener_ >= 0) ::close(listener_);
  for (int fd : stopPipe_) {
    if (fd >= 0) ::close(fd);
  }
}

int RegistrationServer::Bind(const std::string& address, int port) {
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::inet_pton(AF_INET, address.c_str(), &socketAddress.sin_addr) != 1) return -1;
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return -1;
  const int reuse = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  socklen_t length = sizeof socketAddress;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&socketAddress), sizeof socketAddress) != 0 ||
      ::listen(listener_, SOMAXCONN) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&socketAddress), &length) != 0) {
    ::close(listener_);
    listener_ = -1;
    return -1;
  }
  return ntohs(socketAddress.sin_port);
}

void RegistrationServer::Start() {
  if (listener_ >= 0 && stopPipe_[0] >= 0) acceptor_ = std::thread([this] { AcceptLoop(); });
}

void RegistrationServer::Stop() {
  if (!acceptor_.joinable()) return;
  const char stop = 's';
  if (::write(stopPipe_[1], &stop, 1) != 1) Log("cannot signal the stop");
  acceptor_.join();
  std::lock_guard lock(conversationsLock_);
  for (Conversation& conversation : conversations_) conversation.thread.join();
  conversations_.clear();
}

void RegistrationServer::AcceptLoop() {
  for (;;) {
    pollfd watched[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) continue;
    if (watched[1].revents != 0) return;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    ReapFinished();
    std::lock_guard lock(conversationsLock_);
    if (conversations_.size() >= kMaxConversations) {
      Log("refused: too many connections");
      ::close(client);
      continue;
    }
    Conversation& conversation = conversations_.emplace_back();
    conversation.thread = std::thread([this, client, &conversation] {
      Serve(client);
      conversation.done = true;
    });
  }
}

void RegistrationServer::ReapFinished() {
  std::lock_guard lock(conversationsLock_);
  for (auto it = conversations_.begin(); it != conversations_.end();) {
    if (!it->done) {
      ++it;
      continue;
    }
    it->thread.join();
    it = conversations_.erase(it);
  }
}

void RegistrationServer::Serve(int client) {
  const std::string answer = Converse(client);
  if (!answer.empty()) {
    SendAll(client, answer);
    ::shutdown(client, SHUT_WR);
  }
  ::close(client);
}

// Reads the request until the client ends it, its last field has had a quiet
// moment, it turns out malformed or too long, or the time is up. Gives the
// answer; empty: the client is dropped without one.
std::string RegistrationServer::Converse(int client) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timing_.timeoutMs);
  std::string request;
  for (;;) {
    int wait = MillisecondsUntil(deadline);
    if (HasAllFields(request)) wait = std::min(wait, timing_.quietMs);
    pollfd watched[2] = {{client, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    const int ready = ::poll(watched, 2, wait);
    if (ready < 0) return {};
    if (watched[1].revents != 0) return {};
    if (ready == 0) {
      if (HasAllFields(request)) return Answer(request);
      Log(request.empty() ? "dropped a silent client" : "timed out", request);
      return request.empty() ? std::string() : kMalformed;
    }
    char buffer[1024];
    const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) return request.empty() ? std::string() : Answer(request);
    request.append(buffer, static_cast<std::size_t>(got));
    if (request.size() > kMaxRequestBytes) {
      Log("refused: more than 4 KiB");
      return kTooLong;
    }
    if (!CouldBeRequest(request)) {
      Log("refused: not a registration");
      return kMalformed;
    }
  }
}

std::string RegistrationServer::Answer(const std::string& request) {
  const std::optional<Player> player = ParseRequest(request);
  if (!player) {
    Log("refused: malformed");
    return kMalformed;
  }
  switch (apply_(*player)) {
    case ApplyOutcome::Added: Log("waiting for review:", player->qq); return kAccepted;
    case ApplyOutcome::AlreadyExists: Log("already listed or waiting:", player->qq); return kExists;
    case ApplyOutcome::StorageFailed: Log("cannot store:", player->qq); return kBusy;
  }
  return kBusy;
}

}  // namespace velsite
