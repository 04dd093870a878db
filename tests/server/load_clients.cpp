/*
 * Drives many non-blocking loopback TCP clients from one thread. RunClientsAtOnce starts every
 * connect, then polls the clients not yet done, and Step passes each ready one to SendMore and
 * ReceiveMore until all finish or the deadline passes. Then it closes every socket and returns the
 * outcomes in request order. IdleConnections opens connections the same way but sends nothing,
 * keeping those that connect in fds_ and marking in ended_ the ones the server closes or writes
 * to. RaiseOwnFileLimit lifts this process's open-file limit.
 */
#include "tests/server/load_clients.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace velsite_test {
namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // Clamped at 0 so that, once the deadline has passed, poll returns at once rather than waiting
  // with a negative (infinite) timeout.
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// A non-blocking socket whose connect to the loopback port is under way; -1 on failure.
int StartConnect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // EINPROGRESS is the normal reply of a non-blocking connect. The real result is read later
  // through SO_ERROR.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
      errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ConnectSucceeded(int fd) {
  int error = 0;
  socklen_t length = sizeof error;
  // SO_ERROR holds the outcome of the pending connect. A failed getsockopt also counts as not
  // connected.
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

// request points into the caller's vector, which must outlive the run. sent is how far into it we
// are. writing decides whether POLLOUT is watched, and done drops the client from polling.
struct Client {
  int fd = -1;
  const std::string* request = nullptr;
  std::size_t sent = 0;
  bool writing = true;
  bool endSending = true;
  bool done = false;
  ClientOutcome outcome;
};

// Sends what the socket takes now; ends the sending side once all is out.
void SendMore(Client& client) {
  // The connect result is only known at the first readiness, so it is checked here before any
  // send.
  if (!client.outcome.connected) {
    client.outcome.connected = ConnectSucceeded(client.fd);
    if (!client.outcome.connected) {
      client.done = true;
      return;
    }
  }
  while (client.sent < client.request->size()) {
    const ssize_t n = ::send(client.fd, client.request->data() + client.sent,
                             client.request->size() - client.sent, MSG_NOSIGNAL);
    // The socket buffer is full; the rest goes out at the next POLLOUT.
    if (n < 0 && errno == EAGAIN) return;
    if (n <= 0) {
      client.writing = false;  // the server stopped reading: its answer may still come
      return;
    }
    client.sent += static_cast<std::size_t>(n);
  }
  // SHUT_WR lets the server see the end of the request. KeepOpen skips it, for servers that read
  // until a blank line.
  if (client.endSending) ::shutdown(client.fd, SHUT_WR);
  client.writing = false;
}

// Reads until EAGAIN. A return of 0 marks an orderly close by the server, and any other error ends
// the client with closedByServer false.
void ReceiveMore(Client& client) {
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      client.outcome.received.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EAGAIN) return;
    client.outcome.closedByServer = n == 0;
    client.done = true;
    return;
  }
}

void Step(Client& client, short revents) {
  // POLLERR and POLLHUP are routed into sending and receiving too, so a failed connect or reset is
  // found through SO_ERROR or recv.
  if (client.writing && (revents & (POLLOUT | POLLERR | POLLHUP)) != 0) SendMore(client);
  if (!client.done && (revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
    // Covers a client whose first readiness carries no POLLOUT.
    if (!client.outcome.connected) client.outcome.connected = ConnectSucceeded(client.fd);
    if (client.outcome.connected) {
      ReceiveMore(client);
    } else {
      client.done = true;
    }
  }
}

}  // namespace

std::vector<ClientOutcome> RunClientsAtOnce(int port, const std::vector<std::string>& requests,
                                            std::chrono::milliseconds bound, AfterSending after,
                                            const std::function<void(int)>& onEnded) {
  const auto deadline = Clock::now() + bound;
  std::vector<Client> clients(requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    clients[i].request = &requests[i];
    clients[i].endSending = after == AfterSending::EndSending;
    clients[i].fd = StartConnect(port);
    // A socket that could not be started is done from the outset. It is never polled and never
    // counted by onEnded.
    clients[i].done = clients[i].fd < 0;
  }
  std::vector<pollfd> watched;
  std::vector<Client*> watchedClients;
  int ended = 0;
  for (;;) {
    watched.clear();
    watchedClients.clear();
    for (Client& client : clients) {
      if (client.done) continue;
      watched.push_back(
          {client.fd, static_cast<short>(POLLIN | (client.writing ? POLLOUT : 0)), 0});
      watchedClients.push_back(&client);
    }
    if (watched.empty()) break;
    const int ready = ::poll(watched.data(), watched.size(), MillisecondsLeft(deadline));
    // Zero means the deadline passed. Clients still waiting keep closedByServer false, as do all
    // clients when poll fails.
    if (ready <= 0) break;
    for (std::size_t i = 0; i < watched.size(); ++i) {
      if (watched[i].revents == 0) continue;
      Step(*watchedClients[i], watched[i].revents);
      // Only clients not yet done are polled, so each one reaches onEnded once, with the running
      // count of ended clients.
      if (watchedClients[i]->done && onEnded) onEnded(++ended);
    }
  }
  std::vector<ClientOutcome> outcomes;
  for (Client& client : clients) {
    if (client.fd >= 0) ::close(client.fd);
    outcomes.push_back(std::move(client.outcome));
  }
  return outcomes;
}

IdleConnections::IdleConnections(int port, int count, std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  std::vector<int> pending;
  for (int i = 0; i < count; ++i) {
    // Sockets that fail to start are skipped, leaving Opened() below count.
    const int fd = StartConnect(port);
    if (fd >= 0) pending.push_back(fd);
  }
  while (!pending.empty() && MillisecondsLeft(deadline) > 0) {
    std::vector<pollfd> watched;
    for (int fd : pending) watched.push_back({fd, POLLOUT, 0});
    // On timeout or poll failure the loop stops and the connects still pending are closed below.
    if (::poll(watched.data(), watched.size(), MillisecondsLeft(deadline)) <= 0) break;
    std::vector<int> still;
    for (const pollfd& p : watched) {
      if (p.revents == 0) {
        still.push_back(p.fd);
      } else if (ConnectSucceeded(p.fd)) {
        fds_.push_back(p.fd);
      } else {
        ::close(p.fd);
      }
    }
    pending.swap(still);
  }
  for (int fd : pending) ::close(fd);
  // ended_ runs parallel to fds_, one flag per opened connection.
  ended_.assign(fds_.size(), false);
}

IdleConnections::~IdleConnections() {
  for (int fd : fds_) ::close(fd);
}

int IdleConnections::EndedByServer() {
  int answered = 0;
  // A zero bound makes each poll return at once, so this marks only what is ready now. The count
  // also includes connections marked ended by earlier calls.
  return WaitUntilAllEnded(std::chrono::milliseconds(0), answered);
}

int IdleConnections::WaitUntilAllEnded(std::chrono::milliseconds bound, int& answered) {
  const auto deadline = Clock::now() + bound;
  // answered counts only bytes received during this call, while the return value counts every
  // ended_ flag so far.
  answered = 0;
  for (;;) {
    std::vector<pollfd> watched;
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < fds_.size(); ++i) {
      if (ended_[i]) continue;
      watched.push_back({fds_[i], POLLIN, 0});
      which.push_back(i);
    }
    if (watched.empty() ||
        ::poll(watched.data(), watched.size(), MillisecondsLeft(deadline)) <= 0) {
      break;
    }
    for (std::size_t k = 0; k < watched.size(); ++k) {
      if (watched[k].revents == 0) continue;
      char buffer[256];
      const ssize_t n = ::recv(watched[k].fd, buffer, sizeof buffer, 0);
      if (n > 0) ++answered;
      // n > 0 (data), 0 (close) or any error other than EAGAIN ends the connection. After data the
      // socket may still be open, but it is no longer watched.
      if (n >= 0 || errno != EAGAIN) ended_[which[k]] = true;
    }
  }
  return static_cast<int>(std::count(ended_.begin(), ended_.end(), true));
}

bool RaiseOwnFileLimit(long needed) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  const auto wanted = static_cast<rlim_t>(needed);
  // No change when the soft limit already suffices.
  if (limit.rlim_cur >= wanted) return true;
  // Above the hard limit only a privileged process (root in CI) may go.
  if (limit.rlim_max < wanted) limit.rlim_max = wanted;
  // The soft limit goes to the whole hard limit. With needed 1500, soft 1024 and hard 4096, soft
  // becomes 4096.
  limit.rlim_cur = limit.rlim_max;
  return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

}  // namespace velsite_test
