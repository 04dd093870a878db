#include "tests/launcher/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace vel::testing {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> ChangedEnvironment(const std::map<std::string, std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable(*entry);
    const std::string name = variable.substr(0, variable.find('='));
    if (changes.count(name) == 0) result.push_back(variable);
  }
  for (const auto& [name, value] : changes) {
    if (!value.empty()) result.push_back(name + "=" + value);
  }
  return result;
}

std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe MakePipe() {
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_CLOEXEC) != 0) return {};
  return {ends[0], ends[1]};
}

pid_t Spawn(const std::string& program, std::vector<std::string> argv,
            std::vector<std::string> envp, const Pipe& out, const Pipe& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
  pid_t pid = -1;
  const auto args = PointersTo(argv);
  const auto env = PointersTo(envp);
  const bool searchPath = program.find('/') == std::string::npos;
  const int failed =
      searchPath ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, args.data(), env.data())
                 : posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

// Appends what is readable; false at the end of the stream.
bool Drain(int fd, std::string& into) {
  char buffer[4096];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got < 0) return errno == EINTR || errno == EAGAIN;
  into.append(buffer, static_cast<size_t>(got));
  return got > 0;
}

// Collects both streams until the child has ended and closed them, or the
// deadline passes; true when the child ended in time.
bool Collect(int pidFd, int outFd, int errFd, Clock::time_point deadline, ChildResult& result) {
  pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {pidFd, POLLIN, 0}};
  std::string* sinks[2] = {&result.output, &result.errors};
  for (;;) {
    if (fds[0].fd < 0 && fds[1].fd < 0 && fds[2].fd < 0) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd >= 0 && fds[i].revents != 0 && !Drain(fds[i].fd, *sinks[i])) fds[i].fd = -1;
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0) fds[2].fd = -1;
  }
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& environment,
                     std::chrono::milliseconds limit) {
  ChildResult result;
  const Pipe out = MakePipe();
  const Pipe err = MakePipe();
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const pid_t pid = Spawn(program, argv, ChangedEnvironment(environment), out, err);
  close(out.write);
  close(err.write);
  if (pid > 0) {
    result.started = true;
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    result.timedOut = !Collect(pidFd, out.read, err.read, Clock::now() + limit, result);
    if (result.timedOut) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = ExitCodeOf(status);
    if (pidFd >= 0) close(pidFd);
  }
  close(out.read);
  close(err.read);
  return result;
}

}  // namespace vel::testing
