// The HTTP side of velsite: serves a FileSite on cpp-httplib and logs every
// request on stderr as "velsite: METHOD PATH STATUS".
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "server/file_site.h"

namespace httplib {
class Server;
}

namespace velsite {

class HttpSite {
 public:
  explicit HttpSite(const FileSite& files);
  ~HttpSite();
  HttpSite(const HttpSite&) = delete;
  HttpSite& operator=(const HttpSite&) = delete;

  // Binds the listening socket; port 0 takes any free port. Gives the bound
  // port, or -1 when the address or port cannot be had.
  int Bind(const std::string& address, int port);
  // Answers one request path from `reply` rather than from the files while it
  // gives an answer. Set before Start.
  void Produce(const std::string& requestPath, std::function<std::optional<FileReply>()> reply);
  // Answers requests on a thread of its own until Stop. onFailure runs on
  // that thread if the server ends by itself.
  void Start(std::function<void()> onFailure);
  void Stop();

 private:
  FileReply Reply(const std::string& requestPath) const;

  const FileSite& files_;
  std::unique_ptr<httplib::Server> server_;
  std::map<std::string, std::function<std::optional<FileReply>()>> produced_;
  std::thread thread_;
  std::atomic<bool> finished_ = false;
  int listener_ = -1;  // the library's listening socket, once bound
};

}  // namespace velsite
