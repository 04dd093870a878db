// velsite: the maker's web site for development, tests and the demo.
//
// Prints "velsite: listening on http://ADDRESS:PORT" on stdout once it
// answers requests, logs each request on stderr, and ends on SIGTERM or SIGINT.
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "server/file_site.h"
#include "server/http_site.h"
#include "server/site_options.h"
#include "server/stop_signal.h"

#ifndef VELSITE_DEFAULT_ROOT
#error "VELSITE_DEFAULT_ROOT must name the demo site's directory"
#endif

namespace {

constexpr int kUsageError = 2;

std::string UrlHost(const std::string& address) {
  return address.find(':') == std::string::npos ? address : "[" + address + "]";
}

int Serve(const velsite::SiteOptions& options) {
  const velsite::FileSite files(options.root);
  if (!files.Valid()) {
    std::fprintf(stderr, "velsite: %s is not a directory\n", options.root.c_str());
    return kUsageError;
  }
  velsite::HttpSite http(files);
  const int port = http.Bind(options.bindAddress, options.httpPort);
  if (port < 0) {
    std::fprintf(stderr, "velsite: cannot listen on %s port %d\n", options.bindAddress.c_str(),
                 options.httpPort);
    return 1;
  }
  std::atomic<bool> failed = false;
  http.Start([&failed] {
    failed = true;
    std::fprintf(stderr, "velsite: the HTTP server stopped unexpectedly\n");
    velsite::RequestStop();
  });
  std::printf("velsite: listening on http://%s:%d\n", UrlHost(options.bindAddress).c_str(), port);
  std::fflush(stdout);
  velsite::WaitForStopSignal();
  http.Stop();
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  velsite::BlockStopSignals();
  const velsite::ParsedOptions parsed =
      velsite::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), VELSITE_DEFAULT_ROOT);
  if (parsed.helpAsked) {
    std::fputs(velsite::UsageText().c_str(), stdout);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "velsite: %s\n%s", parsed.error.c_str(), velsite::UsageText().c_str());
    return kUsageError;
  }
  return Serve(parsed.options);
}
