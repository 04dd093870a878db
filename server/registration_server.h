// The registration server: one request "注册|Q|F|P|R" (GBK) per connection,
// one answer, then the connection ends.
//
//   ok|成功      the application waits for the maker's review
//   err|已存在   the number is listed or waiting already
//   err|格式错误 the request is malformed (or never completed)
//   err|太长     more than 4 KiB came
//   err|忙       the queue could not be written
// A client that says nothing is dropped without an answer after the time-out;
// every connection is served on its own, so a slow one holds no other up.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "server/player.h"
#include "server/review_queue.h"

namespace velsite {

struct RegistrationTiming {
  int timeoutMs = 10000;  // the whole conversation, from the connect
  int quietMs = 150;      // after the last field began: how long more of it may take to come
};

class RegistrationServer {
 public:
  using ApplyFunction = std::function<ApplyOutcome(const Player&)>;

  RegistrationServer(ApplyFunction apply, RegistrationTiming timing);
  ~RegistrationServer();
  RegistrationServer(const RegistrationServer&) = delete;
  RegistrationServer& operator=(const RegistrationServer&) = delete;

  // Binds the listening socket; port 0 takes any free port. Gives the bound
  // port, or -1 when the address or port cannot be had.
  int Bind(const std::string& address, int port);
  // Accepts connections on a thread of its own until Stop.
  void Start();
  void Stop();

 private:
  void AcceptLoop();
  void Serve(int client);
  std::string Converse(int client);
  std::string Answer(const std::string& request);
  void ReapFinished();

  ApplyFunction apply_;
  RegistrationTiming timing_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::thread acceptor_;
  struct Conversation {
    std::thread thread;
    std::atomic<bool> done = false;
  };
  std::mutex conversationsLock_;
  std::list<Conversation> conversations_;
};

}  // namespace velsite
