// The downloader against a loopback server that misbehaves on purpose: event
// 4 comes exactly when the target is complete and correct, event 10 exactly
// when it is not, and no partial file ever carries the target's name.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "runtime/qt/qt_downloader.h"
#include "tests/runtime/downloads/misbehaving_server.h"
#include "tests/support/event_wait.h"
#include "tests/support/temp_folder.h"

namespace vel::downloadtest {
using vel::testing::DrainEvents;
using vel::testing::FolderTree;
using vel::testing::ReadTestFile;
using vel::testing::TempFolder;
using vel::testing::WaitUntil;
using vel::testing::WriteTestFile;

namespace {

namespace fs = std::filesystem;
using Events = std::vector<std::pair<int, std::int64_t>>;
using Then = ScriptedReply::Then;

constexpr int kStallMs = 1000;
constexpr std::chrono::milliseconds kBound{15000};

std::string Body(std::size_t size) {
  std::string body(size, '\0');
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + i * 7 % 26);
  return body;
}

struct Outcome {
  bool started = false;
  Events events;
  bool allOnMainThread = true;
  std::set<std::string> folder;  // what the target's folder holds afterwards
  std::string target;            // the target's bytes when it exists
};

DownloadRequest RequestFor(const std::string& url, const fs::path& target, Outcome& outcome) {
  DownloadRequest request;
  request.source = url;
  request.target = target.string();
  request.callback = [&outcome](DownloadEvent event, std::int64_t, std::int64_t value, std::int64_t,
                                std::int64_t) {
    outcome.events.emplace_back(static_cast<int>(event), value);
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
      outcome.allOnMainThread = false;
    }
    return 0;
  };
  return request;
}

// Downloads url into folder/ftp.zip and waits for the end; `whileRunning`
// runs once the transfer is under way.
using WhileRunning = std::function<void(qt::QtDownloader&, const Outcome&)>;

Outcome Download(const std::string& url, const fs::path& folder,
                 const WhileRunning& whileRunning = {}) {
  Outcome outcome;
  qt::QtDownloader downloader(kStallMs);
  outcome.started = downloader.Start(RequestFor(url, folder / "ftp.zip", outcome));
  EXPECT_TRUE(outcome.events.empty()) << "no event from inside Start";
  if (whileRunning) whileRunning(downloader, outcome);
  EXPECT_TRUE(WaitUntil([&] { return !downloader.Active(); }, kBound));
  DrainEvents();
  outcome.folder = FolderTree(folder);
  if (outcome.folder.count("ftp.zip") != 0) outcome.target = ReadTestFile(folder / "ftp.zip");
  return outcome;
}

const std::set<std::string> kJustTheTarget = {"ftp.zip"};
const std::set<std::string> kNothing = {};

TEST(DownloadFaults, EachEndsWithEventFourWhenTheFileIsCompleteAndTenWhenNot) {
  const std::string body = Body(300000);
  ScriptedReply cut = Answer(200, body);
  cut.bodyBytesSent = 100000;
  ScriptedReply chunked = Answer(200, "", false, "Transfer-Encoding: chunked\r\n");
  chunked.body = "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n";
  // Cut inside the second chunk's data. (Qt 6.4 now and then takes a body cut
  // inside a chunk-size line for a whole one; that is not asserted here.)
  ScriptedReply chunkedCut = chunked;
  chunkedCut.bodyBytesSent = 16;
  ScriptedReply stallInBody = Answer(200, body);
  stallInBody.bodyBytesSent = 1000;
  stallInBody.then = Then::Stall;
  ScriptedReply silent;
  silent.answers = false;

  struct Case {
    const char* name;
    ScriptedReply reply;
    Events events;
    std::set<std::string> folder;
    std::string target;
  };
  const std::vector<Case> cases = {
      {"complete", Answer(200, body), {{3, 300000}, {4, 300000}}, kJustTheTarget, body},
      {"404 with an HTML body",
       Answer(404, "<html><body>Not here</body></html>"),
       {{10, 0}},
       kNothing,
       ""},
      {"500", Answer(500, "oops"), {{10, 0}}, kNothing, ""},
      {"cut short of its Content-Length", cut, {{3, 300000}, {10, 0}}, kNothing, ""},
      {"no Content-Length, complete",
       Answer(200, body, false),
       {{4, 300000}},
       kJustTheTarget,
       body},
      {"chunked, complete", chunked, {{4, 11}}, kJustTheTarget, "hello world"},
      {"chunked, cut inside a chunk", chunkedCut, {{10, 0}}, kNothing, ""},
      {"empty, Content-Length 0", Answer(200, ""), {{3, 0}, {4, 0}}, kJustTheTarget, ""},
      {"stalls inside the body", stallInBody, {{3, 300000}, {10, 0}}, kNothing, ""},
      {"says nothing at all", silent, {{10, 0}}, kNothing, ""},
  };
  MisbehavingServer server;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    server.Route("/case", c.reply);
    const Outcome outcome = Download(server.Url("/case"), folder.Path());
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.events, c.events);
    EXPECT_EQ(outcome.folder, c.folder);
    EXPECT_EQ(outcome.target.size(), c.target.size());
    EXPECT_TRUE(outcome.target == c.target);
    EXPECT_TRUE(outcome.allOnMainThread);
  }
}

TEST(DownloadFaults, RedirectsAreFollowedToTheFileButNotForever) {
  MisbehavingServer server;
  server.Route("/moved", Answer(302, "", true, "Location: /file\r\n"));
  server.Route("/file", Answer(200, "the plug-in"));
  server.Route("/loop", Answer(302, "", true, "Location: /loop\r\n"));
  TempFolder folder;
  const Outcome moved = Download(server.Url("/moved"), folder.Path());
  EXPECT_EQ(moved.events, (Events{{3, 11}, {4, 11}}));
  EXPECT_EQ(moved.target, "the plug-in");

  TempFolder loopFolder;
  const Outcome loop = Download(server.Url("/loop"), loopFolder.Path());
  EXPECT_EQ(loop.events, (Events{{10, 0}}));
  EXPECT_EQ(loop.folder, kNothing);
}

TEST(DownloadFaults, AFailureLeavesAnEarlierTargetAsItWasAndSuccessReplacesIt) {
  MisbehavingServer server;
  server.Route("/new", Answer(200, "new"));
  TempFolder folder;
  WriteTestFile(folder / "ftp.zip", "old");
  EXPECT_EQ(Download(server.Url("/missing"), folder.Path()).target, "old");
  EXPECT_EQ(Download(server.Url("/new"), folder.Path()).target, "new");
}

// Each still reports its failure, from the event loop.
TEST(DownloadFaults, AddressesThatAreNoWebAddressStartNothing) {
  TempFolder folder;
  for (const char* source : {"", "   ", "ftp://127.0.0.1/q2.zip", "file:///etc/passwd", "http://",
                             "no address at all"}) {
    SCOPED_TRACE(source);
    const Outcome outcome = Download(source, folder.Path());
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(outcome.events, (Events{{10, 0}}));
    EXPECT_EQ(outcome.folder, kNothing);
  }
}

TEST(DownloadFaults, ATargetThatCannotBeWrittenStartsNothingAndReportsTheFailure) {
  MisbehavingServer server;
  server.Route("/file", Answer(200, "the plug-in"));
  TempFolder folder;
  const Outcome outcome = Download(server.Url("/file"), folder / "no such folder");
  EXPECT_FALSE(outcome.started);
  EXPECT_EQ(outcome.events, (Events{{10, 0}}));
}

TEST(DownloadFaults, NothingListeningIsAFailure) {
  std::string url;
  {
    MisbehavingServer closed;
    url = closed.Url("/q2.zip");
  }
  TempFolder folder;
  const Outcome outcome = Download(url, folder.Path());
  EXPECT_EQ(outcome.events, (Events{{10, 0}}));
  EXPECT_EQ(outcome.folder, kNothing);
}

// A stalled transfer shows what has arrived; cancelling it removes the part,
// and no event follows the cancel, not even one already on its way.
TEST(DownloadFaults, ReceivedBytesAtAnyTimeAndCancelLeavesNothing) {
  MisbehavingServer server;
  ScriptedReply stall = Answer(200, Body(5000));
  stall.bodyBytesSent = 1200;
  stall.then = Then::Stall;
  server.Route("/slow", stall);
  TempFolder folder;
  std::int64_t seen = -1;
  std::set<std::string> whileRunning;
  std::size_t eventsAtCancel = 0;
  std::size_t eventsAfterCancel = 0;
  const WhileRunning cancelMidway = [&](qt::QtDownloader& d, const Outcome& running) {
    EXPECT_TRUE(WaitUntil([&] { return d.ReceivedBytes() == 1200; }, kBound));
    seen = d.ReceivedBytes();
    whileRunning = FolderTree(folder.Path());
    eventsAtCancel = running.events.size();
    d.Cancel();
    DrainEvents();
    eventsAfterCancel = running.events.size();
  };
  const Outcome outcome = Download(server.Url("/slow"), folder.Path(), cancelMidway);
  EXPECT_EQ(eventsAfterCancel, eventsAtCancel);
  EXPECT_EQ(outcome.events.size(), eventsAtCancel);
  EXPECT_EQ(seen, 1200);
  ASSERT_EQ(whileRunning.size(), 1u);
  EXPECT_EQ(whileRunning.begin()->rfind("ftp.zip.part-", 0), 0u) << *whileRunning.begin();
  EXPECT_EQ(outcome.folder, kNothing);
}

// Files of this process may not grow beyond `bytes` while it lives, as on a
// disk that fills up: a write past it fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limited{bytes, before_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    ::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  sighandler_t previousHandler_ = SIG_DFL;
};

// A disk that fills up during the download: the failure event, the earlier
// file as it was and no part of the new one.
TEST(DownloadFaults, AFullDiskEndsWithTheFailureAndKeepsTheEarlierFile) {
  MisbehavingServer server;
  server.Route("/big", Answer(200, Body(1 << 20)));
  TempFolder folder;
  WriteTestFile(folder / "ftp.zip", "earlier");
  Outcome outcome;
  {
    FileSizeLimit limit(256 * 1024);
    outcome = Download(server.Url("/big"), folder.Path());
  }
  ASSERT_FALSE(outcome.events.empty());
  EXPECT_EQ(outcome.events.back(), (std::pair<int, std::int64_t>{10, 0}));
  EXPECT_EQ(outcome.folder, kJustTheTarget);
  EXPECT_EQ(outcome.target, "earlier");
}

// The program releases its downloader at exit, which may come from inside an
// event; nothing of the released downloader runs afterwards.
TEST(DownloadFaults, ACallbackMayReleaseItsDownloader) {
  MisbehavingServer server;
  ScriptedReply slow = Answer(200, Body(4000));
  slow.bodyBytesSent = 100;
  slow.then = Then::Stall;
  server.Route("/file", slow);
  TempFolder folder;
  Events events;
  auto downloader = std::make_unique<qt::QtDownloader>(kStallMs);
  DownloadRequest request;
  request.source = server.Url("/file");
  request.target = folder / "ftp.zip";
  request.callback = [&](DownloadEvent event, std::int64_t, std::int64_t value, std::int64_t,
                         std::int64_t) {
    events.emplace_back(static_cast<int>(event), value);
    downloader.reset();
    return 0;
  };
  ASSERT_TRUE(downloader->Start(request));
  EXPECT_TRUE(WaitUntil([&] { return downloader == nullptr; }, kBound));
  DrainEvents();
  EXPECT_EQ(events, (Events{{3, 4000}}));
  EXPECT_EQ(FolderTree(folder.Path()), kNothing);
}

}  // namespace
}  // namespace vel::downloadtest
