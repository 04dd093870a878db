// The site the web tests load their pages from: velsite on a free loopback
// port, serving a temporary copy of the fixture pages and a server file.
// VEL_SITE points at it while the object lives.
#pragma once

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "tests/runtime/qt/scoped_env.h"
#include "tests/runtime/qt/velsite_process.h"

namespace vel::qt::testing {

class TestSite {
 public:
  TestSite();

  bool Ready() const { return site_ && site_->Port() != 0; }
  // "http://127.0.0.1:PORT" followed by `path`.
  std::string Url(const std::string& path) const { return site_->Url(path); }
  int RequestCount(const std::string& path) { return site_->RequestCount(path); }
  // The bytes served as /wg/wg.txt.
  const std::string& ServerFile() const { return serverFile_; }

 private:
  QTemporaryDir root_;
  std::string serverFile_;
  std::unique_ptr<VelSiteProcess> site_;
  std::unique_ptr<ScopedEnv> siteSetting_;
};

}  // namespace vel::qt::testing
