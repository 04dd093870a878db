// Many loopback clients at once, driven from one thread without blocking:
// each opens its own connection to the port, sends its bytes, ends its
// sending side if asked and takes everything the server sends until it closes.
// Bounded in time: a client still waiting when the bound passes is ended.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace velsite_test {

struct ClientOutcome {
  bool connected = false;
  bool closedByServer = false;  // false: a failure, or still waiting when the bound passed
  std::string received;
};

enum class AfterSending { EndSending, KeepOpen };

// One outcome per request, in the same order. onEnded, when given, runs as
// each client ends, with how many have ended so far.
std::vector<ClientOutcome> RunClientsAtOnce(int port, const std::vector<std::string>& requests,
                                            std::chrono::milliseconds bound,
                                            AfterSending after = AfterSending::EndSending,
                                            const std::function<void(int)>& onEnded = {});

// Connections that say nothing, held open until destroyed.
class IdleConnections {
 public:
  // Opens `count` connections, within the bound; Opened() tells how many could be.
  IdleConnections(int port, int count, std::chrono::milliseconds bound);
  ~IdleConnections();
  IdleConnections(const IdleConnections&) = delete;
  IdleConnections& operator=(const IdleConnections&) = delete;

  int Opened() const { return static_cast<int>(fds_.size()); }
  // How many the server has closed (or sent something on) by now, without waiting.
  int EndedByServer();
  // Waits, within the bound, until the server has closed every one; gives
  // how many it closed, and in `answered` how many got bytes first.
  int WaitUntilAllEnded(std::chrono::milliseconds bound, int& answered);

 private:
  std::vector<int> fds_;
  std::vector<bool> ended_;
};

// Raises this process's limit of open files to at least `needed` (the hard
// limit too when privileged); false when that cannot be had. Processes the
// test starts afterwards inherit it.
bool RaiseOwnFileLimit(long needed);

}  // namespace velsite_test
