// A routine run in a forked child process, for tests that kill a writer at a
// chosen moment or let it run into a full disk. The child never returns into
// the test: it ends with the routine's result. Every child is ended (killed
// if need be) and reaped by the time its ForkedChild is gone. POSIX only.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>

namespace vel::testing {

struct ChildLimits {
  // When set, files the child writes may not grow beyond this many bytes:
  // a write past it fails with EFBIG (SIGXFSZ is ignored), as on a full disk.
  std::uint64_t maxFileBytes = 0;
};

class ForkedChild {
 public:
  // The routine's result is the child's exit status (true: 0, false: 1).
  explicit ForkedChild(const std::function<bool()>& routine, ChildLimits limits = {});
  ~ForkedChild();
  ForkedChild(const ForkedChild&) = delete;
  ForkedChild& operator=(const ForkedChild&) = delete;

  // Whether the child has not ended yet (it is not reaped here).
  bool Running() const;
  // Sends SIGKILL and reaps the child.
  void Kill();
  // Waits, within `bound`, for the child to end by itself and gives its exit
  // code; -1 when it was killed, ended by a signal or did not end in time
  // (then it is killed).
  int Wait(std::chrono::milliseconds bound);

 private:
  pid_t pid_ = -1;
};

// Spins until `delay` has passed: a kill point chosen at random, not a wait
// for anything to happen.
void SpinFor(std::chrono::microseconds delay);

// Polls `condition` until it holds or `bound` passes, without sleeping.
bool SpinUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound);

}  // namespace vel::testing
