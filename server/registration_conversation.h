// One client of the registration server: reads its request until the client
// ends it, the last field has had a quiet moment, it turns out malformed or
// too long, or the conversation's time is up; then sends the answer and ends
// the connection. Everything runs on the server's event loop, except the
// storing of an application, which runs on the server's storage thread so
// that a slow disk holds no other client up.
#pragma once

#include <array>
#include <asio.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/player.h"
#include "server/review_queue.h"

namespace velsite {

struct RegistrationTiming {
  int timeoutMs = 10000;  // the whole conversation, from the connect
  int quietMs = 150;      // after the last field began: how long more of it may take to come
};

// Runs a stored request's application off the event loop and gives its
// outcome back on the loop.
using ApplyOffLoop =
    std::function<void(const Player&, std::function<void(ApplyOutcome)> onOutcome)>;

class RegistrationConversation : public std::enable_shared_from_this<RegistrationConversation> {
 public:
  // onEnd runs on the loop once the connection is closed (not when the loop
  // is stopped with the conversation under way).
  RegistrationConversation(asio::ip::tcp::socket socket, const RegistrationTiming& timing,
                           const ApplyOffLoop& apply, std::function<void()> onEnd);
  RegistrationConversation(const RegistrationConversation&) = delete;
  RegistrationConversation& operator=(const RegistrationConversation&) = delete;

  void Begin();

 private:
  using Clock = std::chrono::steady_clock;

  void ReadMore();
  void Received(const asio::error_code& error, std::size_t count);
  void TimeUp(const asio::error_code& error);
  void ArmTimer();
  void Conclude();
  void Reply(const std::string& answer);
  void Drop();

  enum class Phase { Reading, Storing, Writing, Closed };

  asio::ip::tcp::socket socket_;
  asio::steady_timer timer_;
  const RegistrationTiming& timing_;
  const ApplyOffLoop& apply_;
  std::function<void()> onEnd_;
  Clock::time_point deadline_;
  std::string request_;
  std::array<char, 1024> buffer_{};
  std::string answer_;
  Phase phase_ = Phase::Reading;
};

}  // namespace velsite
