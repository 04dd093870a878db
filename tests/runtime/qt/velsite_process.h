// The companion site velsite as a process of the test: started on a free
// loopback port over a root folder, and always ended with the object.
#pragma once

#include <QProcess>
#include <string>

namespace vel::qt::testing {

class VelSiteProcess {
 public:
  // Starts `program --root root --http-port 0` and waits, within a bound, for
  // its "listening" line. Port() is 0 when that line never came.
  VelSiteProcess(const std::string& program, const std::string& root);
  ~VelSiteProcess();
  VelSiteProcess(const VelSiteProcess&) = delete;
  VelSiteProcess& operator=(const VelSiteProcess&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by `path`.
  std::string Url(const std::string& path) const;
  // How many requests for `path` the site has logged so far.
  int RequestCount(const std::string& path);

 private:
  QProcess process_;
  std::string output_;
  std::string requestLog_;
  int port_ = 0;
};

}  // namespace vel::qt::testing
