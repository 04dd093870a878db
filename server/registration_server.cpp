#include "server/registration_server.h"

#include <asio.hpp>
#include <string>
#include <thread>
#include <utility>

#include "server/open_file_limit.h"
#include "server/registration_log.h"

namespace velsite {
namespace {

// How long to wait before accepting again when no connection can be taken
// (out of file descriptors): the client waits in the listen backlog meanwhile.
constexpr auto kAcceptPause = std::chrono::milliseconds(50);

}  // namespace

// The event loop with its listening socket, and the storage thread.
class RegistrationServer::Loop {
 public:
  Loop(ApplyFunction apply, RegistrationTiming timing)
      : apply_(std::move(apply)),
        timing_(timing),
        applyOffLoop_([this](const Player& player, std::function<void(ApplyOutcome)> onOutcome) {
          Store(player, std::move(onOutcome));
        }) {}

  int Bind(const std::string& address, int port) {
    asio::error_code error;
    const asio::ip::address bound = asio::ip::make_address_v4(address, error);
    if (error) return -1;
    const asio::ip::tcp::endpoint endpoint(bound, static_cast<unsigned short>(port));
    acceptor_.open(endpoint.protocol(), error);
    if (!error) acceptor_.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
      asio::error_code ignored;
      acceptor_.close(ignored);
      return -1;
    }
    return acceptor_.local_endpoint(error).port();
  }

  void Start() {
    if (!acceptor_.is_open() || thread_.joinable()) return;
    capacity_ = static_cast<std::size_t>(ConnectionCapacity());
    Accept();
    thread_ = std::thread([this] { io_.run(); });
  }

  void Stop() {
    if (!thread_.joinable()) return;
    io_.stop();
    thread_.join();
    storage_.stop();
    storage_.join();
    asio::error_code ignored;
    acceptor_.close(ignored);
  }

 private:
  // Takes the next connection, unless as many as can be held are open: the
  // next clients then wait in the listen backlog until one ends.
  void Accept() {
    if (open_ >= capacity_) {
      LogRegistration("holding as many connections as it can; the next wait:",
                      std::to_string(open_));
      full_ = true;
      return;
    }
    acceptor_.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket client) {
      if (error == asio::error::operation_aborted) return;
      if (error) return PauseAccepting(error);
      acceptFailing_ = false;
      ++open_;
      std::make_shared<RegistrationConversation>(std::move(client), timing_, applyOffLoop_, [this] {
        Ended();
      })->Begin();
      Accept();
    });
  }

  void Ended() {
    --open_;
    if (!full_) return;
    full_ = false;
    Accept();
  }

  void PauseAccepting(const asio::error_code& error) {
    if (!acceptFailing_) LogRegistration("cannot take a connection now:", error.message());
    acceptFailing_ = true;
    pause_.expires_after(kAcceptPause);
    pause_.async_wait([this](const asio::error_code& waitError) {
      if (!waitError) Accept();
    });
  }

  // Runs on the loop: the application joins the next transaction.
  void Store(const Player& player, std::function<void(ApplyOutcome)> onOutcome) {
    waiting_.push_back({player, std::move(onOutcome)});
    if (!storing_) StoreWaiting();
  }

  // Writes every waiting application in one transaction on the storage
  // thread; back on the loop, answers them and starts on those that came meanwhile.
  void StoreWaiting() {
    storing_ = true;
    asio::post(storage_, [this, batch = std::move(waiting_)]() mutable {
      std::vector<Player> players;
      for (const Waiting& w : batch) players.push_back(w.player);
      std::vector<ApplyOutcome> outcomes = apply_(players);
      outcomes.resize(batch.size(), ApplyOutcome::StorageFailed);
      asio::post(io_, [this, batch = std::move(batch), outcomes = std::move(outcomes)] {
        for (std::size_t i = 0; i < batch.size(); ++i) batch[i].onOutcome(outcomes[i]);
        storing_ = false;
        if (!waiting_.empty()) StoreWaiting();
      });
    });
    waiting_.clear();
  }

  struct Waiting {
    Player player;
    std::function<void(ApplyOutcome)> onOutcome;
  };

  // First, so destroyed last: whatever else holds a conversation holds a
  // socket of this loop, and must go before it.
  asio::io_context io_{1};
  ApplyFunction apply_;
  RegistrationTiming timing_;
  ApplyOffLoop applyOffLoop_;
  std::vector<Waiting> waiting_;  // loop only
  bool storing_ = false;          // loop only: a transaction is being written
  asio::ip::tcp::acceptor acceptor_{io_};
  asio::steady_timer pause_{io_};
  asio::thread_pool storage_{1};
  std::thread thread_;
  bool acceptFailing_ = false;
  std::size_t capacity_ = 0;
  std::size_t open_ = 0;  // conversations under way
  bool full_ = false;     // not accepting until one ends
};

RegistrationServer::RegistrationServer(ApplyFunction apply, RegistrationTiming timing)
    : loop_(std::make_unique<Loop>(std::move(apply), timing)) {}

RegistrationServer::~RegistrationServer() { Stop(); }

int RegistrationServer::Bind(const std::string& address, int port) {
  return loop_->Bind(address, port);
}

void RegistrationServer::Start() { loop_->Start(); }

void RegistrationServer::Stop() { loop_->Stop(); }

}  // namespace velsite
