// velsite: the maker's web site for development, tests and the demo.
//
// Prints "velsite: listening on http://ADDRESS:PORT" on stdout once it
// answers requests, followed by "velsite: registrations on ADDRESS:PORT" when
// the registration server listens too; logs each request on stderr, and ends
// on SIGTERM or SIGINT. At start it raises its open-file limit to the hard
// limit and says on stderr how many connections it can hold ("velsite: holds
// up to N connections at once (open-file limit L)"). "velsite review ..." is
// the maker's command for the review queue (server/review_command.h).
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "server/file_site.h"
#include "server/http_site.h"
#include "server/open_file_limit.h"
#include "server/registration_desk.h"
#include "server/registration_server.h"
#include "server/review_command.h"
#include "server/site_extras.h"
#include "server/site_options.h"
#include "server/stop_signal.h"

#ifndef VELSITE_DEFAULT_ROOT
#error "VELSITE_DEFAULT_ROOT must name the demo site's directory"
#endif
#ifndef VELSITE_DEFAULT_GENERATED_ROOT
#error "VELSITE_DEFAULT_GENERATED_ROOT must name the folder of the files made at build time"
#endif

namespace {

constexpr int kUsageError = 2;

std::string UrlHost(const std::string& address) {
  return address.find(':') == std::string::npos ? address : "[" + address + "]";
}

void SayHowManyConnections() {
  const long limit = velsite::RaiseOpenFileLimit();
  if (limit < 0) return;
  std::fprintf(stderr, "velsite: holds up to %ld connections at once (open-file limit %ld)\n",
               velsite::ConnectionCapacity(), limit);
}

int Serve(const velsite::SiteOptions& options) {
  SayHowManyConnections();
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
  velsite::RegistrationDesk desk(
      options.dataDirectory.empty() ? velsite::DefaultDataDirectory() : options.dataDirectory,
      files.Root());
  velsite::ServeExtras(http, options);
  http.Produce(velsite::kDirectoryPath, [&desk]() -> std::optional<velsite::FileReply> {
    std::optional<std::string> bytes = desk.DirectoryBytes();
    if (!bytes) return std::nullopt;
    return velsite::FileReply{200, "application/octet-stream", std::move(*bytes)};
  });
  velsite::RegistrationServer registration(
      [&desk](const std::vector<velsite::Player>& players) {
        return desk.Queue().ApplyAll(players);
      },
      {options.registrationTimeoutMs});
  const int registrationPort =
      registration.Bind(options.bindAddress, options.registrationPort);
  if (registrationPort < 0) {
    std::fprintf(stderr, "velsite: cannot listen for registrations on %s port %d\n",
                 options.bindAddress.c_str(), options.registrationPort);
    if (options.registrationPortGiven) return 1;
  }
  registration.Start();
  std::atomic<bool> failed = false;
  http.Start([&failed] {
    failed = true;
    std::fprintf(stderr, "velsite: the HTTP server stopped unexpectedly\n");
    velsite::RequestStop();
  });
  // Both lines in one write: a reader of the first has the second too.
  std::string started = "velsite: listening on http://" + UrlHost(options.bindAddress) + ":" +
                        std::to_string(port) + "\n";
  if (registrationPort >= 0) {
    started += "velsite: registrations on " + options.bindAddress + ":" +
               std::to_string(registrationPort) + "\n";
  }
  std::fputs(started.c_str(), stdout);
  std::fflush(stdout);
  velsite::WaitForStopSignal();
  registration.Stop();
  http.Stop();
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  velsite::BlockStopSignals();
  if (argc > 1 && std::string(argv[1]) == "review") {
    return velsite::RunReviewCommand(std::vector<std::string>(argv + 2, argv + argc),
                                     VELSITE_DEFAULT_ROOT);
  }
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
  velsite::SiteOptions options = parsed.options;
  if (options.generatedRoot.empty()) options.generatedRoot = VELSITE_DEFAULT_GENERATED_ROOT;
  return Serve(options);
}
