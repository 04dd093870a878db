/*
 * Runs a routine in a forked child and lets the parent check on it, wait for it or kill it. The
 * constructor forks. Only the child applies the limits and exits with the routine's result, while
 * the parent keeps the pid for the other members. Kill and a completed Wait both reap the child
 * and set pid_ to -1, so any later call does nothing.
 */
#include "tests/support/forked_child.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace vel::testing {
namespace {

void ApplyLimits(const ChildLimits& limits) {
  // Zero means no limit: the signal disposition and the file size limit stay as they were.
  if (limits.maxFileBytes == 0) return;
  ::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{limits.maxFileBytes, limits.maxFileBytes};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

ForkedChild::ForkedChild(const std::function<bool()>& routine, ChildLimits limits) {
  pid_ = ::fork();
  // The parent returns here. A failed fork also returns here, with pid_ at -1, which every member
  // treats as already ended; only the child (pid 0) goes on.
  if (pid_ != 0) return;
  ApplyLimits(limits);
  ::_exit(routine() ? 0 : 1);
}

ForkedChild::~ForkedChild() { Kill(); }

bool ForkedChild::Running() const {
  if (pid_ <= 0) return false;
  siginfo_t info{};
  // WNOWAIT leaves the child unreaped, and si_pid stays 0 only while it has not exited.
  return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

void ForkedChild::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  // The wait is retried only when a signal interrupts it.
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

int ForkedChild::Wait(std::chrono::milliseconds bound) {
  if (pid_ <= 0) return -1;
  int status = 0;
  const bool ended = SpinUntil(
      [&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, bound);
  if (!ended) {
    Kill();
    return -1;
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void SpinFor(std::chrono::microseconds delay) {
  const auto end = std::chrono::steady_clock::now() + delay;
  while (std::chrono::steady_clock::now() < end) std::this_thread::yield();
}

bool SpinUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::yield();
  }
}

}  // namespace vel::testing
