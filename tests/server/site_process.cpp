/*
 * Starts the velsite program as a child process for a test and keeps every wait under a bound. The
 * constructor spawns it with stdout on a pipe and stderr on a scratch file. ReadListeningLine then
 * reads stdout until a first newline and takes the port from it. Stop sends a signal, and
 * WaitForExit waits on a pidfd for the end and kills the child when the 20-second bound passes.
 * The child is then reaped and its wait status kept; the destructor also removes the scratch file.
 */
#include "tests/server/site_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace velsite_test {
namespace {

constexpr auto kBound = std::chrono::seconds(20);
constexpr std::string_view kListening = "velsite: listening on http://";

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::string ScratchFileName() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velsite-stderr-XXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd >= 0) close(fd);
  return pattern;
}

int PortOf(const std::string& output) {
  const std::size_t start = output.find(kListening);
  if (start == std::string::npos) return 0;
  const std::size_t colon = output.find(':', start + kListening.size());
  if (colon == std::string::npos) return 0;
  return std::atoi(output.c_str() + colon + 1);
}

}  // namespace

SiteProcess::SiteProcess(const std::vector<std::string>& args) : SiteProcess({}, args) {}

SiteProcess::SiteProcess(const std::vector<std::string>& launcher,
                         const std::vector<std::string>& args)
    : stderrPath_(ScratchFileName()) {
  int pipeFds[2];
  // O_CLOEXEC keeps both pipe ends out of the child except its dup2 copy on stdout. Closing the
  // parent's write end below lets read see end of file once the child exits.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath_.c_str(), O_WRONLY | O_TRUNC,
                                   0);
  std::vector<std::string> command = launcher;
  command.push_back(VELSITE_PATH);
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : command) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (posix_spawnp(&pid_, argv.front(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  stdoutFd_ = pipeFds[0];
  if (pid_ <= 0) return;
  pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  ReadListeningLine();
}

SiteProcess::~SiteProcess() {
  Stop(SIGKILL);
  if (stdoutFd_ >= 0) close(stdoutFd_);
  if (pidFd_ >= 0) close(pidFd_);
  std::error_code ignored;
  std::filesystem::remove(stderrPath_, ignored);
}

void SiteProcess::ReadListeningLine() {
  const auto deadline = Clock::now() + kBound;
  while (stdout_.find('\n') == std::string::npos) {
    pollfd readable{stdoutFd_, POLLIN, 0};
    if (poll(&readable, 1, MillisecondsLeft(deadline)) <= 0) return;
    char buffer[512];
    const ssize_t got = read(stdoutFd_, buffer, sizeof buffer);
    if (got <= 0) return;
    stdout_.append(buffer, static_cast<std::size_t>(got));
  }
  port_ = PortOf(stdout_);
}

std::string SiteProcess::ErrorOutput() const {
  std::ifstream in(stderrPath_, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int SiteProcess::Stop(int signal) {
  // Gives the kept status when nothing was started (-1) or the child was already reaped, so later
  // calls, the destructor's included, repeat the first result.
  if (pid_ <= 0 || ended_) return status_;
  if (signal != 0) kill(pid_, signal);
  return WaitForExit();
}

int SiteProcess::WaitForExit() {
  pollfd ended{pidFd_, POLLIN, 0};
  // A missing pidfd, a poll error or the bound passing all lead to SIGKILL, so waitpid below waits
  // on a process that has been killed.
  if (pidFd_ < 0 || poll(&ended, 1, MillisecondsLeft(Clock::now() + kBound)) <= 0) {
    kill(pid_, SIGKILL);
  }
  waitpid(pid_, &status_, 0);
  ended_ = true;
  return status_;
}

}  // namespace velsite_test
