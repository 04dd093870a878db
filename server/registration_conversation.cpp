/*
 * Runs one registration connection as a shared object, kept alive by the handlers it has pending.
 * Each handler checks phase_, so completions that arrive after the phase has moved on do nothing.
 * Reading gathers bytes until the peer ends, the quiet timer or deadline expires, or the bytes are
 * refused. Storing hands the parsed player to apply_ and waits for the outcome. Writing sends the
 * answer under a fresh timeout, and Drop closes everything exactly once. Every step after Reading
 * goes through Reply and then Drop.
 */
#include "server/registration_conversation.h"

#include <utility>

#include "server/registration_log.h"
#include "server/registration_request.h"

namespace velsite {
namespace {

// GBK answers.
const std::string kAccepted = "ok|\xB3\xC9\xB9\xA6";                    // ok|成功
const std::string kExists = "err|\xD2\xD1\xB4\xE6\xD4\xDA";             // err|已存在
const std::string kMalformed = "err|\xB8\xF1\xCA\xBD\xB4\xED\xCE\xF3";  // err|格式错误
const std::string kTooLong = "err|\xCC\xAB\xB3\xA4";                    // err|太长
const std::string kBusy = "err|\xC3\xA6";                               // err|忙

// StorageFailed, and any outcome not named here, fall through to the busy answer.
const std::string& AnswerFor(ApplyOutcome outcome, const std::string& qq) {
  switch (outcome) {
    case ApplyOutcome::Added:
      LogRegistration("waiting for review:", qq);
      return kAccepted;
    case ApplyOutcome::AlreadyExists:
      LogRegistration("already listed or waiting:", qq);
      return kExists;
    case ApplyOutcome::StorageFailed:
      break;
  }
  LogRegistration("cannot store:", qq);
  return kBusy;
}

}  // namespace

// timing and apply are kept by reference and must outlive the conversation; the timer shares the
// socket's executor, so both complete on the same loop.
RegistrationConversation::RegistrationConversation(asio::ip::tcp::socket socket,
                                                   const RegistrationTiming& timing,
                                                   const ApplyOffLoop& apply,
                                                   std::function<void()> onEnd)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      timing_(timing),
      apply_(apply),
      onEnd_(std::move(onEnd)) {}

// shared_from_this requires the object to be owned by a shared_ptr, so Begin must be called only
// after make_shared. The deadline is fixed once and never moved.
void RegistrationConversation::Begin() {
  deadline_ = Clock::now() + std::chrono::milliseconds(timing_.timeoutMs);
  ArmTimer();
  ReadMore();
}

void RegistrationConversation::ReadMore() {
  socket_.async_read_some(
      asio::buffer(buffer_),
      [self = shared_from_this()](const asio::error_code& error, std::size_t count) {
        // Capturing self keeps the conversation alive while the read is pending.
        self->Received(error, count);
      });
}

// The conversation's deadline, or sooner the end of the quiet moment once
// every field has begun.
void RegistrationConversation::ArmTimer() {
  Clock::time_point expiry = deadline_;
  if (HasAllFields(request_)) {
    // With timeoutMs 10000 and quietMs 150, if the fourth bar arrives at 2 s the expiry becomes
    // 2.15 s; each later chunk moves it on again, but never past 10 s.
    expiry = std::min(expiry, Clock::now() + std::chrono::milliseconds(timing_.quietMs));
  }
  // Setting a new expiry aborts the wait already pending, and that wait's TimeUp then returns on
  // its error.
  timer_.expires_at(expiry);
  timer_.async_wait(
      [self = shared_from_this()](const asio::error_code& error) { self->TimeUp(error); });
}

void RegistrationConversation::Received(const asio::error_code& error, std::size_t count) {
  // A read may still be pending after the timer has moved the phase on; its completion is ignored
  // and no further read is issued.
  if (phase_ != Phase::Reading) return;
  if (error) {
    // The client ended its side (or the connection broke): what came is the request.
    if (request_.empty()) return Drop();
    return Conclude();
  }
  request_.append(buffer_.data(), count);
  // The size is checked before the prefix, so an oversized request gets the too-long answer rather
  // than the malformed one.
  if (request_.size() > kMaxRequestBytes) {
    LogRegistration("refused: more than 4 KiB");
    return Reply(kTooLong);
  }
  // Only the bytes received so far are compared with the prefix, so a client that starts wrongly
  // is refused on its first chunk.
  if (!CouldBeRequest(request_)) {
    LogRegistration("refused: not a registration");
    return Reply(kMalformed);
  }
  if (HasAllFields(request_)) ArmTimer();
  ReadMore();
}

void RegistrationConversation::TimeUp(const asio::error_code& error) {
  // A wait whose timer was set again since is not the time-out.
  if (error || timer_.expiry() > Clock::now()) return;
  switch (phase_) {
    case Phase::Reading:
      // After the quiet moment or the deadline, ParseRequest decides whether the bytes gathered so
      // far are a request.
      if (HasAllFields(request_)) return Conclude();
      LogRegistration(request_.empty() ? "dropped a silent client" : "timed out", request_);
      // A client that never sent anything is closed without an answer; a partial request is
      // answered as malformed.
      return request_.empty() ? Drop() : Reply(kMalformed);
    case Phase::Writing:  // the client does not take its answer
      return Drop();
    // While storing there is no time-out, because the timer was cancelled in Conclude; the apply
    // outcome alone moves things on.
    case Phase::Storing:
    case Phase::Closed:
      return;
  }
}

void RegistrationConversation::Conclude() {
  const std::optional<Player> player = ParseRequest(request_);
  if (!player) {
    LogRegistration("refused: malformed");
    return Reply(kMalformed);
  }
  // A read may still be pending here when Conclude was reached from the timer; setting Storing
  // makes its completion a no-op.
  phase_ = Phase::Storing;
  timer_.cancel();
  // The player's qq is copied so the log line can still name it when the outcome arrives on the
  // loop.
  apply_(*player, [self = shared_from_this(), qq = player->qq](ApplyOutcome outcome) {
    self->Reply(AnswerFor(outcome, qq));
  });
}

void RegistrationConversation::Reply(const std::string& answer) {
  phase_ = Phase::Writing;
  // The answer is copied into a member because async_write needs its buffer to stay alive until
  // the write completes.
  answer_ = answer;
  // The write gets a full timeoutMs of its own, and this also aborts whatever wait was still
  // pending from reading.
  timer_.expires_after(std::chrono::milliseconds(timing_.timeoutMs));
  timer_.async_wait(
      [self = shared_from_this()](const asio::error_code& error) { self->TimeUp(error); });
  asio::async_write(socket_, asio::buffer(answer_),
                    [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                      // If the write time-out already dropped the connection, the phase is Closed
                      // and nothing is done.
                      if (self->phase_ != Phase::Writing) return;
                      asio::error_code ignored;
                      // Only after a successful write is the sending side shut down, so the client
                      // sees the answer end before the close.
                      if (!error)
                        self->socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
                      self->Drop();
                    });
}

void RegistrationConversation::Drop() {
  // Repeated calls do nothing, so onEnd runs at most once. Closing the socket cancels pending
  // reads, and their handlers then find the phase no longer Reading.
  if (phase_ == Phase::Closed) return;
  phase_ = Phase::Closed;
  asio::error_code ignored;
  timer_.cancel();
  socket_.close(ignored);
  if (onEnd_) onEnd_();
}

}  // namespace velsite
