#include "server/http_site.h"

#include <httplib.h>
#include <sys/socket.h>

#include <cstdio>
#include <utility>

namespace velsite {
namespace {

constexpr time_t kIdleSeconds = 1;

// Request paths come from the network: control characters never reach the log raw.
std::string Printable(const std::string& text) {
  std::string printable = text;
  for (char& c : printable) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return printable;
}

void LogRequest(const httplib::Request& request, const httplib::Response& response) {
  std::fprintf(stderr, "velsite: %s %s %d\n", Printable(request.method).c_str(),
               Printable(request.path).c_str(), response.status);
  std::fflush(stderr);
}

}  // namespace

HttpSite::HttpSite(const FileSite& files)
    : files_(files), server_(std::make_unique<httplib::Server>()) {
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    FileReply reply = Reply(request.path);
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType);
  });
  server_->set_logger(LogRequest);
  // The library listens with a backlog of a handful: the listening socket is
  // noted here so that Bind can give it the system's full backlog.
  server_->set_socket_options([this](socket_t socket) {
    httplib::default_socket_options(socket);
    listener_ = socket;
  });
  // Stopping waits for open connections to go idle: keep that wait short.
  server_->set_keep_alive_timeout(kIdleSeconds);
  server_->set_read_timeout(kIdleSeconds);
}

HttpSite::~HttpSite() { Stop(); }

void HttpSite::Produce(const std::string& requestPath,
                       std::function<std::optional<FileReply>()> reply) {
  produced_[requestPath] = std::move(reply);
}

FileReply HttpSite::Reply(const std::string& requestPath) const {
  auto produced = produced_.find(requestPath);
  if (produced != produced_.end()) {
    if (std::optional<FileReply> reply = produced->second()) return *reply;
  }
  return files_.Get(requestPath);
}

int HttpSite::Bind(const std::string& address, int port) {
  const int bound = port == 0 ? server_->bind_to_any_port(address)
                              : (server_->bind_to_port(address, port) ? port : -1);
  // Listening again on a listening socket only changes its backlog: many
  // clients connecting at once wait there for the workers instead of being
  // turned away and trying again seconds later.
  if (bound > 0 && listener_ >= 0) ::listen(listener_, SOMAXCONN);
  return bound;
}

void HttpSite::Start(std::function<void()> onFailure) {
  thread_ = std::thread([this, onFailure = std::move(onFailure)] {
    const bool stoppedOnRequest = server_->listen_after_bind();
    finished_ = true;
    if (!stoppedOnRequest && onFailure) onFailure();
  });
}

void HttpSite::Stop() {
  if (!thread_.joinable()) return;
  // A stop asked before the server runs its loop would be lost: wait for the loop.
  while (!finished_ && !server_->is_running()) std::this_thread::yield();
  if (!finished_) server_->stop();
  thread_.join();
}

}  // namespace velsite
