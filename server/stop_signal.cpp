/*
 * Turns SIGTERM and SIGINT into a synchronous wait. Both signals are blocked in the calling
 * thread's mask, which later threads inherit, and WaitForStopSignal takes them with sigwait.
 */
#include "server/stop_signal.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace velsite {
namespace {

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  return signals;
}

}  // namespace

void BlockStopSignals() {
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

int WaitForStopSignal() {
  const sigset_t signals = StopSignals();
  int received = 0;
  // sigwait is called again until it returns 0 with a signal number.
  while (sigwait(&signals, &received) != 0) {
  }
  return received;
}

// Because the signal is blocked, it stays pending until sigwait takes it.
void RequestStop() { kill(getpid(), SIGTERM); }

}  // namespace velsite
