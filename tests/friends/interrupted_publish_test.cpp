// "velsite review publish" killed at random moments over many runs: the
// published directory is the previous file or a whole new one, and the next
// publish leaves no temporary of the killed ones behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/forked_child.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::testing::ReadTestFile;
using vel::testing::TempFolder;
using vel::testing::WriteTestFile;

constexpr int kPlayers = 1500;  // enough for a publish to take a while
constexpr int kKills = 20;

// A publish as its own process; killed, if it still runs, when it goes.
class Publish {
 public:
  Publish(const fs::path& root, const fs::path& data) {
    const std::string path = VELSITE_PATH, rootText = root.string(), dataText = data.string();
    std::vector<std::string> args{path, "review", "--root", rootText, "--data", dataText, "publish"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }
  ~Publish() { Kill(); }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // The exit code; -1 when it ended otherwise or not within the bound (then it is killed).
  int Wait() {
    int status = 0;
    const bool ended = vel::testing::SpinUntil(
        [&] { return pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_; }, 20s);
    if (!ended) {
      Kill();
      return -1;
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
};

// The number of players in a directory file, as the sqlcipher command reads
// it; -1 when it cannot be read as one.
int PlayersIn(const fs::path& file) {
  const std::string command =
      "printf \"PRAGMA key = '6183';\\nSELECT count(*) FROM players;\\n\" | sqlcipher '" +
      file.string() + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char line[64] = {};
  const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
  const int status = ::pclose(pipe);
  if (!got || status != 0) return -1;
  return std::atoi(line);
}

TEST(InterruptedPublish, TheDirectoryIsThePreviousOrAWholeNewOneAndLeftoversGo) {
  TempFolder folder;
  const fs::path root = folder / "root", data = folder / "data";
  const fs::path published = data / "999" / "user.txt";
  std::string players;
  for (int n = 0; n < kPlayers; ++n) players += std::to_string(500000 + n) + "\t10\t5\t常来\n";
  WriteTestFile(root / "999" / "players.txt", players);

  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Publish(root, data).Wait(), 0);
  const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  ASSERT_EQ(PlayersIn(published), kPlayers);

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long> moment(0, duration.count());
  for (int run = 0; run < kKills; ++run) {
    const std::string previous = ReadTestFile(published);
    {
      Publish publish(root, data);
      vel::testing::SpinFor(std::chrono::microseconds(moment(random)));
    }
    if (ReadTestFile(published) != previous) {
      ASSERT_EQ(PlayersIn(published), kPlayers) << "run " << run << ": a whole new file";
    }
  }
  ASSERT_EQ(Publish(root, data).Wait(), 0);
  EXPECT_EQ(vel::testing::ListFolder((data / "999").string()), "user.txt\n");
}

}  // namespace
