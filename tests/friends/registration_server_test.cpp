// velsite's registration server and review command as processes on loopback:
// answers to good and bad requests, other clients served meanwhile, and the
// published directory file.
#include <gtest/gtest.h>
#include <iconv.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/server/raw_http.h"
#include "tests/server/site_process.h"
#include "tests/support/forked_child.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Bound on how long Client::Answer waits for the server.
constexpr int kBoundMs = 20000;
// Whole answers, compared byte for byte: "ok|" or "err|" followed by GBK text.
const std::string kAccepted = "ok|\xB3\xC9\xB9\xA6";
const std::string kExists = "err|\xD2\xD1\xB4\xE6\xD4\xDA";
const std::string kMalformed = "err|\xB8\xF1\xCA\xBD\xB4\xED\xCE\xF3";
const std::string kTooLong = "err|\xCC\xAB\xB3\xA4";
const std::string kRegister = "\xD7\xA2\xB2\xE1|";  // 注册|

// A client connection to the registration server.
class Client {
 public:
  // The socket is created even if connect fails; Connected() reports whether it succeeded, and the
  // destructor closes the descriptor either way.
  explicit Client(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Client() { ::close(fd_); }
  bool Connected() const { return connected_; }

  // Sends what the socket takes without blocking; the server may stop reading.
  void Send(const std::string& bytes) {
    // MSG_DONTWAIT stops at the first send the socket will not take, so a server that has stopped
    // reading (the 1 MiB case) cannot block the test; the remaining bytes are silently dropped.
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent,
                               MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }
  // A half-close: the server reads end of stream while this side can still receive the answer.
  void EndSending() { ::shutdown(fd_, SHUT_WR); }

  // Everything until the server closes; nothing more once the bound passed.
  std::string Answer() {
    std::string answer;
    // One deadline for the whole answer, with the time left worked out again on each round, so
    // many small reads cannot stretch the wait beyond kBoundMs.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kBoundMs);
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd readable{fd_, POLLIN, 0};
      // A timeout or a poll error counts as the server not having closed.
      if (left <= 0 || ::poll(&readable, 1, static_cast<int>(left)) <= 0) {
        closedByServer_ = false;
        return answer;
      }
      char buffer[4096];
      const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
      // recv returns 0 on an orderly close; an error such as a reset also counts as closed by the
      // server.
      if (got <= 0) {
        closedByServer_ = true;
        return answer;
      }
      answer.append(buffer, static_cast<std::size_t>(got));
    }
  }
  bool ClosedByServer() const { return closedByServer_; }

 private:
  int fd_;
  bool connected_ = false;
  bool closedByServer_ = false;
};

std::string ToGbk(const std::string& utf8) {
  // Room is twice the input plus 4 bytes, trimmed afterwards to what iconv wrote. For example,
  // five CJK characters take 15 UTF-8 bytes, get 34 bytes of room and come back as 10 GBK bytes.
  iconv_t converter = iconv_open("GBK", "UTF-8");
  std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
  char* inPointer = in.data();
  char* outPointer = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  out.resize(out.size() - outLeft);
  return out;
}

// The request as the form sends it; the condition is given in UTF-8.
std::string Request(const std::string& qq, const std::string& condition = "abc") {
  // For example, Request("555001") is the prefix followed by "555001|10|5|abc", with "abc"
  // unchanged by GBK.
  return kRegister + qq + "|10|5|" + ToGbk(condition);
}

// Sends without half-closing, so the server must answer a request once it is complete; Answer then
// reads until the server closes.
std::string Exchange(int port, const std::string& request) {
  Client client(port);
  client.Send(request);
  return client.Answer();
}

struct CommandResult {
  int status = -1;
  std::string output;
};

// popen works in one direction only, so the input goes to the command's stdin while its stdout is
// sent to a temporary file and read back afterwards. status stays -1 if the command did not exit
// normally.
CommandResult RunCommand(const std::string& command, const std::string& input = {}) {
  CommandResult result;
  const std::string file = (fs::temp_directory_path() / "vel-friends-command-XXXXXX").string();
  std::string scratch = file;
  // mkstemp replaces the XXXXXX in scratch in place, giving a unique path that the command's
  // redirection then overwrites.
  const int fd = ::mkstemp(scratch.data());
  ::close(fd);
  FILE* pipe = ::popen((command + " > '" + scratch + "' 2>/dev/null").c_str(), "w");
  if (pipe == nullptr) return result;
  std::fwrite(input.data(), 1, input.size(), pipe);
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  FILE* out = std::fopen(scratch.c_str(), "rb");
  char buffer[4096];
  std::size_t got = 0;
  while (out != nullptr && (got = std::fread(buffer, 1, sizeof buffer, out)) > 0) {
    result.output.append(buffer, got);
  }
  if (out != nullptr) std::fclose(out);
  std::remove(scratch.c_str());
  return result;
}

// Every test gets a fresh data folder and its own site process. Port 0 lets the system pick both
// ports, and the 1500 ms registration timeout is what ends connections that send nothing more.
class RegistrationServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = scratch_ / "data";
    StartSite();
  }
  void TearDown() override {
    site_.reset();
  }

  // The registration port is taken from the site's startup output. An ASSERT here returns only
  // from StartSite, which is why the killed-site test wraps the call in ASSERT_NO_FATAL_FAILURE.
  void StartSite() {
    site_ = std::make_unique<velsite_test::SiteProcess>(std::vector<std::string>{
        "--root", VELSITE_SOURCE_SITE, "--http-port", "0", "--registration-port", "0",
        "--registration-timeout-ms", "1500", "--data", data_.string()});
    const std::string& out = site_->StandardOutput();
    const std::size_t at = out.find("registrations on 127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << out;
    // std::stoi stops at the first non-digit, so whatever follows the number in the output does no
    // harm.
    port_ = std::stoi(out.substr(at + std::string("registrations on 127.0.0.1:").size()));
  }

  // A separate review process working on the same data folder. The exit codes these tests expect
  // are 0 for done, 1 for a number that is not waiting and 2 for an unknown action.
  CommandResult Review(const std::string& action) {
    return RunCommand(std::string(VELSITE_PATH) + " review --root '" + VELSITE_SOURCE_SITE +
                      "' --data '" + data_.string() + "' " + action);
  }

  // The rows of the published directory as the sqlcipher command reads them.
  std::string PublishedRows() {
    // sqlcipher prints one row per line with the columns separated by '|'.
    return RunCommand("sqlcipher '" + (data_ / "999" / "user.txt").string() + "'",
                      "PRAGMA key = '6183';\nSELECT * FROM players ORDER BY rowid;\n")
        .output;
  }

  vel::testing::TempFolder folder_;
  // Declared after folder_ so that the folder exists before its path is copied; members are
  // initialised in declaration order.
  const fs::path scratch_{folder_.Path()};
  std::unique_ptr<velsite_test::SiteProcess> site_;
  int port_ = 0;
  // Set in SetUp before the first StartSite, because the site is given this path.
  fs::path data_;
};

TEST_F(RegistrationServerTest, NewNumberWaitsForReviewAndListedOrWaitingNumbersAreRefused) {
  EXPECT_EQ(Exchange(port_, Request("555001", "只加勤快的")), kAccepted);
  EXPECT_EQ(Exchange(port_, Request("555001", "again")), kExists) << "waiting";
  // 10001 is a player already listed in the source site's sample directory.
  EXPECT_EQ(Exchange(port_, Request("10001")), kExists) << "a sample player is listed";

  const CommandResult waiting = Review("list");
  EXPECT_EQ(waiting.status, 0);
  // Only the accepted application is waiting. Its condition is listed in UTF-8, although it
  // arrived in GBK.
  EXPECT_EQ(waiting.output, "555001\t10\t5\t只加勤快的\n");
}

// Each bad connection stays open while a good request is served on a second one, so one stuck
// client must not hold up the others. Without a half-close, the server's timeout is what ends the
// connection.
TEST_F(RegistrationServerTest, BadRequestsAreAnsweredOrDroppedWhileOthersAreServed) {
  const struct {
    const char* what;
    std::string bytes;
    bool endSending;
    std::vector<std::string> acceptable;  // "" : dropped without an answer
  } cases[] = {
      {"no prefix", "hello|1|2|3|4", false, {kMalformed}},
      {"too few fields", kRegister + "1|2", true, {kMalformed}},
      {"too few fields, then silence", kRegister + "1|2", false, {kMalformed}},
      {"too many fields", kRegister + "1|2|3|4|5", true, {kMalformed}},
      {"empty number", kRegister + "|2|3|4", true, {kMalformed}},
      {"number too long", Request(std::string(16, '1')), true, {kMalformed}},
      {"invalid GBK", kRegister + "1|2|3|\xFF\xFF", true, {kMalformed}},
      {"GBK cut in the middle", kRegister + "1|2|3|\xD6", true, {kMalformed}},
      {"1 MiB of data", kRegister + std::string(1 << 20, 'x'), false, {kTooLong, ""}},
      {"says nothing", "", false, {""}},
  };
  // Numbers 66600, 66601 and so on: none repeats, so none is refused as already waiting.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Client bad(port_);
    ASSERT_TRUE(bad.Connected());
    bad.Send(c.bytes);
    if (c.endSending) bad.EndSending();
    EXPECT_EQ(Exchange(port_, Request("6660" + std::to_string(n++))), kAccepted)
        << "a good request on a second connection";
    // Read only after the good exchange. ClosedByServer holds when the server closed within
    // kBoundMs, which is far longer than its 1500 ms timeout.
    const std::string answer = bad.Answer();
    EXPECT_TRUE(bad.ClosedByServer());
    EXPECT_NE(std::find(c.acceptable.begin(), c.acceptable.end(), answer), c.acceptable.end())
        << "answer: " << answer;
  }
  EXPECT_EQ(Exchange(port_, Request("777")), kAccepted) << "still serving";
}

TEST_F(RegistrationServerTest, ApprovedPlayersArePublishedAfterTheSamples) {
  ASSERT_EQ(Exchange(port_, Request("888001", "常来")), kAccepted);
  ASSERT_EQ(Exchange(port_, Request("888002")), kAccepted);
  ASSERT_EQ(Exchange(port_, Request("888003")), kAccepted);

  // Fetched over the site's HTTP port, not the registration port.
  const velsite_test::RawReply before = velsite_test::RawGet(site_->Port(), "/999/user.txt");
  EXPECT_EQ(before.status, 200);
  const std::string samples = PublishedRows();
  EXPECT_EQ(samples.rfind("10001|45|30|", 0), 0u) << samples;
  // Six sample rows, the first being player 10001.
  EXPECT_EQ(std::count(samples.begin(), samples.end(), '\n'), 6);

  // Approved in the order 888002 then 888001, and published in that order, as the expected rows
  // show.
  EXPECT_EQ(Review("approve 888002").status, 0);
  EXPECT_EQ(Review("approve 888001").status, 0);
  EXPECT_EQ(Review("reject 888003").status, 0);
  // A rejected number is no longer waiting, so approving it fails with 1.
  EXPECT_EQ(Review("approve 888003").status, 1) << "no longer waiting";
  EXPECT_EQ(Review("approve 999999").status, 1);
  // Nothing is left waiting once every application has been decided.
  EXPECT_EQ(Review("list").output, "");
  EXPECT_EQ(Review("frobnicate").status, 2);
  // Approvals alone leave the published file untouched; only publish rewrites it.
  EXPECT_EQ(PublishedRows(), samples) << "nothing changes before publishing";

  ASSERT_EQ(Review("publish").status, 0);
  EXPECT_EQ(PublishedRows(), samples + "888002|10|5|abc\n888001|10|5|常来\n");
  const velsite_test::RawReply after = velsite_test::RawGet(site_->Port(), "/999/user.txt");
  EXPECT_EQ(after.status, 200);
  // The site serves the new file whole: the body is exactly as long as the file on disk.
  EXPECT_EQ(after.body.size(), fs::file_size(data_ / "999" / "user.txt"));
  EXPECT_EQ(Exchange(port_, Request("888003")), kAccepted) << "a rejected number may apply again";
}

// The site killed at random moments while players keep applying: it starts
// again on the same data, and every application it answered "ok" to is
// waiting for review, whole.
TEST_F(RegistrationServerTest, KilledWhileApplicationsArriveItStartsAgainWithEveryAcceptedOne) {
  std::mt19937 random(std::random_device{}());
  // The kill comes at a random moment between 0 and 0.2 s into each run.
  std::uniform_int_distribution<int> moment(0, 200000);
  std::vector<std::string> accepted;
  // Shared across runs, so every attempt uses a new number and none can be refused as already
  // waiting.
  int next = 700000;
  for (int run = 0; run < 8; ++run) {
    std::atomic<bool> killed{false};
    std::mutex lock;
    // The port is copied when the thread starts; StartSite rewrites port_ only after the thread
    // has been joined.
    std::thread applicant([&, port = port_] {
      while (!killed) {
        const std::string qq = std::to_string(next++);
        // Failed attempts against a dead or restarting site give something other than kAccepted
        // and are not recorded. Only numbers the site accepted must survive the kill.
        if (Exchange(port, Request(qq)) != kAccepted) continue;
        std::lock_guard guard(lock);
        accepted.push_back(qq);
      }
    });
    vel::testing::SpinFor(std::chrono::microseconds(moment(random)));
    // SIGKILL gives the site no chance to finish anything. The applicant learns of the stop only
    // afterwards, so its last attempts may fail.
    site_->Stop(SIGKILL);
    killed = true;
    applicant.join();
    // Restarts on the same data folder; the new port replaces port_.
    ASSERT_NO_FATAL_FAILURE(StartSite()) << "run " << run;
  }
  const std::string waiting = Review("list").output;
  for (const std::string& qq : accepted) {
    // The whole line must be there: number, both levels and the default condition "abc".
    EXPECT_NE(waiting.find(qq + "\t10\t5\tabc\n"), std::string::npos) << qq;
  }
  EXPECT_EQ(Exchange(port_, Request("799999")), kAccepted) << "the site still takes applications";
}

}  // namespace
