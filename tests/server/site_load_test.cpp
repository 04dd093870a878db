// velsite under load on loopback: a thousand registrations at once with
// duplicates and bad requests among them, a good client served while two
// thousand idle connections are held, a thousand downloads at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/server/load_clients.h"
#include "tests/server/site_process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using velsite_test::ClientOutcome;
using velsite_test::IdleConnections;
using velsite_test::RunClientsAtOnce;
using velsite_test::SiteProcess;

// Every load case ends well before this.
constexpr auto kBound = 25s;

const std::string kAccepted = "ok|\xB3\xC9\xB9\xA6";
const std::string kExists = "err|\xD2\xD1\xB4\xE6\xD4\xDA";
const std::string kMalformed = "err|\xB8\xF1\xCA\xBD\xB4\xED\xCE\xF3";
const std::string kTooLong = "err|\xCC\xAB\xB3\xA4";
const std::string kRegister = "\xD7\xA2\xB2\xE1|";  // 注册|

std::string Request(const std::string& qq, const std::string& condition) {
  return kRegister + qq + "|10|5|" + condition;
}

int PortAfter(const std::string& output, const std::string& label) {
  const std::size_t at = output.find(label);
  return at == std::string::npos ? 0 : std::atoi(output.c_str() + at + label.size());
}

// What "velsite review list" prints: number -> the rest of its line.
std::multimap<std::string, std::string> WaitingApplications(const fs::path& data) {
  const std::string command = std::string(VELSITE_PATH) + " review --root '" + VELSITE_SOURCE_SITE +
                              "' --data '" + data.string() + "' list 2>/dev/null";
  std::multimap<std::string, std::string> waiting;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return waiting;
  std::string output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  ::pclose(pipe);
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    waiting.emplace(line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1));
  }
  return waiting;
}

class RegistrationLoadTest : public testing::Test {
 protected:
  void StartSite(int timeoutMs, const std::vector<std::string>& launcher = {}) {
    site_ = std::make_unique<SiteProcess>(
        launcher, std::vector<std::string>{"--root", VELSITE_SOURCE_SITE, "--http-port", "0",
                                           "--registration-port", "0", "--registration-timeout-ms",
                                           std::to_string(timeoutMs), "--data", data_.string()});
    port_ = PortAfter(site_->StandardOutput(), "registrations on 127.0.0.1:");
    ASSERT_NE(port_, 0) << site_->StandardOutput() << site_->ErrorOutput();
  }

  vel::testing::TempFolder folder_;
  const fs::path data_{fs::path(folder_.Path()) / "data"};
  std::unique_ptr<SiteProcess> site_;
  int port_ = 0;
};

// A thousand new numbers, a second application for some of them, and bad
// requests, all at once in a shuffled order: each number is stored once, with
// the fields of the one request that was told "ok"; the bad ones change nothing.
TEST_F(RegistrationLoadTest, AThousandClientsAtOnceAreEachStoredOnce) {
  ASSERT_TRUE(velsite_test::RaiseOwnFileLimit(1500));
  StartSite(10000);
  struct Client {
    std::string qq;  // empty: a bad request
    std::string condition;
    std::string bytes;
    std::string expected;  // for a bad request
  };
  std::vector<Client> clients;
  for (int i = 0; i < 1000; ++i) {
    const std::string qq = std::to_string(700000 + i), condition = "first" + std::to_string(i);
    clients.push_back({qq, condition, Request(qq, condition), {}});
    if (i % 5 == 0) {
      clients.push_back(
          {qq, "again" + std::to_string(i), Request(qq, "again" + std::to_string(i)), {}});
    }
  }
  const struct {
    std::string bytes;
    std::string answer;
  } bad[] = {
      {"hello|1|2|3|4", kMalformed},
      {kRegister + "1|2", kMalformed},
      {kRegister + "1|2|3|4|5", kMalformed},
      {kRegister + "|2|3|4", kMalformed},
      {kRegister + "1|2|3|\xFF\xFF", kMalformed},
      {kRegister + "700001|2|3|\xD6", kMalformed},
      {kRegister + std::string(5000, '7'), kTooLong},
  };
  for (int round = 0; round < 20; ++round) {
    for (const auto& b : bad) clients.push_back({{}, {}, b.bytes, b.answer});
  }
  std::shuffle(clients.begin(), clients.end(), std::mt19937(2829));
  std::vector<std::string> requests;
  for (const Client& c : clients) requests.push_back(c.bytes);

  const std::vector<ClientOutcome> outcomes = RunClientsAtOnce(port_, requests, kBound);

  std::map<std::string, std::string> acceptedCondition;
  int accepted = 0;
  for (std::size_t i = 0; i < clients.size(); ++i) {
    const Client& c = clients[i];
    const ClientOutcome& o = outcomes[i];
    SCOPED_TRACE("client " + std::to_string(i) + " " + c.qq);
    ASSERT_TRUE(o.connected && o.closedByServer) << "answer so far: " << o.received;
    if (c.qq.empty()) {
      EXPECT_EQ(o.received, c.expected);
      continue;
    }
    if (o.received == kAccepted) {
      ++accepted;
      EXPECT_TRUE(acceptedCondition.emplace(c.qq, c.condition).second) << "told ok twice";
    } else {
      EXPECT_EQ(o.received, kExists);
    }
  }
  EXPECT_EQ(accepted, 1000);

  const std::multimap<std::string, std::string> waiting = WaitingApplications(data_);
  EXPECT_EQ(waiting.size(), 1000u);
  for (const auto& [qq, condition] : acceptedCondition) {
    SCOPED_TRACE(qq);
    ASSERT_EQ(waiting.count(qq), 1u);
    EXPECT_EQ(waiting.find(qq)->second, "10\t5\t" + condition);
  }
}

// Asked to end (SIGTERM) while a thousand clients apply, the server ends
// cleanly, and every client told "ok" is stored: no answer runs ahead of
// its transaction, and nothing is stored that was not asked for.
TEST_F(RegistrationLoadTest, EndingUnderLoadKeepsEveryAcceptedApplication) {
  ASSERT_TRUE(velsite_test::RaiseOwnFileLimit(1500));
  StartSite(10000);
  std::vector<std::string> requests;
  for (int i = 0; i < 1000; ++i) requests.push_back(Request(std::to_string(710000 + i), "x"));
  int status = -1;
  const std::vector<ClientOutcome> outcomes = RunClientsAtOnce(
      port_, requests, kBound, velsite_test::AfterSending::EndSending, [&](int ended) {
        if (ended == 200) status = site_->Stop(SIGTERM);
      });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  const std::multimap<std::string, std::string> stored = WaitingApplications(data_);
  std::set<std::string> asked;
  int accepted = 0;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const std::string qq = std::to_string(710000 + i);
    asked.insert(qq);
    const std::string& answer = outcomes[i].received;
    EXPECT_TRUE(answer.empty() || answer == kAccepted) << qq << ": " << answer;
    if (answer != kAccepted) continue;
    ++accepted;
    EXPECT_EQ(stored.count(qq), 1u) << qq << " was told ok";
  }
  EXPECT_GE(accepted, 1);
  for (const auto& entry : stored) EXPECT_EQ(asked.count(entry.first), 1u) << entry.first;
}

// Two thousand connections that never say anything (a slow-client attack)
// hold nobody up: good clients are answered while every idle one is still
// held, and the idle ones are dropped without an answer at the time-out.
TEST_F(RegistrationLoadTest, GoodClientsAreAnsweredWhileTwoThousandIdleConnectionsAreHeld) {
  constexpr int kIdle = 2000;
  constexpr int kTimeoutMs = 10000;
  ASSERT_TRUE(velsite_test::RaiseOwnFileLimit(kIdle + 200));
  StartSite(kTimeoutMs);
  const std::string log = site_->ErrorOutput();
  const int holds = PortAfter(log, "velsite: holds up to ");
  EXPECT_GE(holds, kIdle) << log;

  const Clock::time_point idleSince = Clock::now();
  IdleConnections idle(port_, kIdle, kBound);
  ASSERT_EQ(idle.Opened(), kIdle);

  for (int n = 0; n < 3; ++n) {
    const Clock::time_point asked = Clock::now();
    const std::vector<ClientOutcome> good =
        RunClientsAtOnce(port_, {Request(std::to_string(880000 + n), "good")}, kBound);
    const auto answeredAfter =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
    EXPECT_EQ(good[0].received, kAccepted);
    std::printf("good client %d answered after %lld ms with %d idle connections held\n", n,
                static_cast<long long>(answeredAfter.count()), kIdle);
    // Only the proof of not being locked out: answered before the idle time-out.
    EXPECT_LT(answeredAfter.count(), kTimeoutMs);
  }
  if (Clock::now() - idleSince < std::chrono::milliseconds(kTimeoutMs)) {
    EXPECT_EQ(idle.EndedByServer(), 0) << "idle connections are held until their time-out";
  }

  int answered = 0;
  EXPECT_EQ(idle.WaitUntilAllEnded(std::chrono::milliseconds(kTimeoutMs) + kBound, answered),
            kIdle);
  EXPECT_EQ(answered, 0) << "a silent client is dropped without an answer";
  EXPECT_EQ(RunClientsAtOnce(port_, {Request("880099", "after")}, kBound)[0].received, kAccepted);
}

// Holding as many silent clients as its open-file limit allows, the server
// neither ends nor drops what waits: the clients it cannot take yet stay in
// the listen queue and are served (with descriptors left to store their
// applications) as connections end at the time-outs.
TEST_F(RegistrationLoadTest, ClientsBeyondTheOpenFileLimitWaitTheirTurn) {
  constexpr int kLimit = 64, kIdle = 100;
  StartSite(1500,
            {"prlimit", "--nofile=" + std::to_string(kLimit) + ":" + std::to_string(kLimit), "--"});
  const std::string started = site_->ErrorOutput();
  EXPECT_NE(started.find("velsite: holds up to 32 connections at once (open-file limit " +
                         std::to_string(kLimit) + ")"),
            std::string::npos)
      << started;
  IdleConnections idle(port_, kIdle, kBound);
  ASSERT_EQ(idle.Opened(), kIdle);

  // Queued behind more silent clients than the server can hold.
  EXPECT_EQ(RunClientsAtOnce(port_, {Request("890001", "patient")}, kBound)[0].received, kAccepted);
  int answered = 0;
  EXPECT_EQ(idle.WaitUntilAllEnded(kBound, answered), kIdle);
  EXPECT_EQ(answered, 0);
  const std::string log = site_->ErrorOutput();
  EXPECT_NE(log.find("velsite: registration holding as many connections as it can; the next "
                     "wait: 32\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(RunClientsAtOnce(port_, {Request("890002", "after")}, kBound)[0].received, kAccepted);
}

// A server file of 64 KiB holding every byte value, fetched by a thousand
// clients at once: every download completes, byte for byte.
TEST(DownloadLoadTest, AThousandDownloadsAtOnceCompleteByteForByte) {
  constexpr int kClients = 1000;
  ASSERT_TRUE(velsite_test::RaiseOwnFileLimit(kClients + 200));
  vel::testing::TempFolder folder;
  const fs::path root = fs::path(folder.Path()) / "root";
  fs::create_directories(root / "wg");
  std::string serverFile;
  for (int i = 0; i < 64 * 1024; ++i)
    serverFile.push_back(static_cast<char>((i * 7 + i / 256) & 0xFF));
  std::ofstream(root / "wg" / "wg.txt", std::ios::binary) << serverFile;
  SiteProcess site({"--root", root.string(), "--http-port", "0", "--data",
                    (fs::path(folder.Path()) / "data").string()});
  ASSERT_NE(site.Port(), 0) << site.ErrorOutput();

  const std::vector<std::string> requests(
      kClients, "GET /wg/wg.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  const std::vector<ClientOutcome> outcomes =
      RunClientsAtOnce(site.Port(), requests, kBound, velsite_test::AfterSending::KeepOpen);

  const std::string head = "HTTP/1.1 200 OK\r\n";
  const std::string length = "Content-Length: " + std::to_string(serverFile.size()) + "\r\n";
  int complete = 0, notConnected = 0, cutShort = 0;
  for (const ClientOutcome& o : outcomes) {
    notConnected += o.connected ? 0 : 1;
    cutShort += o.connected && !o.closedByServer ? 1 : 0;
    const std::size_t bodyStart = o.received.find("\r\n\r\n");
    const bool exact = o.closedByServer && o.received.starts_with(head) &&
                       bodyStart != std::string::npos && o.received.find(length) < bodyStart &&
                       o.received.compare(bodyStart + 4, std::string::npos, serverFile) == 0;
    complete += exact ? 1 : 0;
  }
  EXPECT_EQ(complete, kClients) << notConnected << " could not connect, " << cutShort
                                << " were cut short or still waiting at the bound";
}

}  // namespace
