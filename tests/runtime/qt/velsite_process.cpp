/*
 * Runs velsite as a child process. Its standard output is gathered to read the port it listens on,
 * and its standard error gathers a request log for RequestCount. The destructor asks it to end,
 * then kills it if it is still running.
 */
#include "tests/runtime/qt/velsite_process.h"

#include <sys/prctl.h>

#include <csignal>
#include <regex>

#include "tests/support/event_wait.h"

namespace vel::qt::testing {
using vel::testing::WaitUntil;

namespace {

// The bound applies to each wait, so the destructor can wait about twice this long in all.
constexpr int kStopBoundMs = 5000;

// The search resumes one byte past each hit, so overlapping hits are counted too.
int CountOccurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace

VelSiteProcess::VelSiteProcess(const std::string& program, const std::string& root) {
  QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                   [this] { output_ += process_.readAllStandardOutput().toStdString(); });
  QObject::connect(&process_, &QProcess::readyReadStandardError,
                   [this] { requestLog_ += process_.readAllStandardError().toStdString(); });
  // Should the test process die before it can end the site, the site ends too.
  process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  process_.start(QString::fromStdString(program),
                 {QStringLiteral("--root"), QString::fromStdString(root),
                  QStringLiteral("--http-port"), QStringLiteral("0")});
  // Port 0 asks for any free port; this line reports the one actually chosen.
  const std::regex listening(R"(listening on http://127\.0\.0\.1:(\d+))");
  std::smatch match;
  WaitUntil([&] {
    // Stopping as soon as the process exits keeps a failed start from waiting out the whole bound.
    return std::regex_search(output_, match, listening) || process_.state() == QProcess::NotRunning;
  });
  // The search is repeated because the wait may have ended on exit; without the line, port_ stays
  // 0.
  if (std::regex_search(output_, match, listening)) port_ = std::stoi(match[1].str());
}

VelSiteProcess::~VelSiteProcess() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(kStopBoundMs)) {
    process_.kill();
    process_.waitForFinished(kStopBoundMs);
  }
}

std::string VelSiteProcess::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int VelSiteProcess::RequestCount(const std::string& path) {
  // Reading directly catches log lines whose readyRead signal has not been handled yet.
  requestLog_ += process_.readAllStandardError().toStdString();
  // Spaces on both sides keep "/a" from also counting lines for "/a/b".
  return CountOccurrences(requestLog_, " " + path + " ");
}

}  // namespace vel::qt::testing
