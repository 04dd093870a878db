// The registration server: one request "注册|Q|F|P|R" (GBK) per connection,
// one answer, then the connection ends.
//
//   ok|成功      the application waits for the maker's review
//   err|已存在   the number is listed or waiting already
//   err|格式错误 the request is malformed (or never completed)
//   err|太长     more than 4 KiB came
//   err|忙       the queue could not be written
// A client that says nothing is dropped without an answer after the time-out.
// All connections are served by one event loop, so an idle client costs a
// socket and a few hundred bytes and holds no other up. Applications are
// stored on a thread of their own: those that come while one transaction is
// written are stored together in the next, and each is answered once its
// transaction is committed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/player.h"
#include "server/registration_conversation.h"
#include "server/review_queue.h"

namespace velsite {

class RegistrationServer {
 public:
  // Stores applications in one transaction; an outcome for each, in order.
  using ApplyFunction = std::function<std::vector<ApplyOutcome>(const std::vector<Player>&)>;

  RegistrationServer(ApplyFunction apply, RegistrationTiming timing);
  ~RegistrationServer();
  RegistrationServer(const RegistrationServer&) = delete;
  RegistrationServer& operator=(const RegistrationServer&) = delete;

  // Binds the listening socket; port 0 takes any free port. Gives the bound
  // port, or -1 when the address or port cannot be had.
  int Bind(const std::string& address, int port);
  // Serves connections on a thread of its own until Stop.
  void Start();
  // Ends every conversation without an answer, after the application being
  // stored (if any) is stored.
  void Stop();

 private:
  class Loop;
  std::unique_ptr<Loop> loop_;
};

}  // namespace velsite
