#include "runtime/desktop/desktop_link_handler_linux.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <vector>

extern char** environ;

namespace vel::desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Starts argv[0] from the PATH with its standard output on a pipe; gives the
// child and the pipe's reading end, or -1 as the child when it did not start.
std::pair<pid_t, int> SpawnWithOutputPipe(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (child == -1) {
    close(pipeEnds[0]);
    return {-1, -1};
  }
  return {child, pipeEnds[0]};
}

// Everything the child writes until it closes its output; false when the
// time ran out first.
bool ReadUntilClosed(int fd, Clock::time_point deadline, std::string& output) {
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd watched{fd, POLLIN, 0};
    const int ready = poll(&watched, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return true;
    output.append(buffer, static_cast<std::size_t>(got));
  }
}

void Reap(pid_t child) {
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

}  // namespace

bool IsUrlScheme(std::string_view scheme) {
  if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme.front()))) return false;
  for (const char c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
      return false;
    }
  }
  return true;
}

std::string SchemeHandler(const std::string& scheme, int timeoutMs) {
  if (!IsUrlScheme(scheme)) return {};
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  const auto [child, output] =
      SpawnWithOutputPipe({"xdg-mime", "query", "default", "x-scheme-handler/" + scheme});
  if (child == -1) return {};
  std::string answer;
  const bool answered = ReadUntilClosed(output, deadline, answer);
  close(output);
  if (!answered) kill(child, SIGKILL);
  Reap(child);
  return answered ? FirstLine(answer) : std::string();
}

}  // namespace vel::desktop
