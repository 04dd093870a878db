/*
 * Raises and reads the per-process open-file limit, and derives from it how many connections to
 * hold.
 */
#include "server/open_file_limit.h"

#include <sys/resource.h>

namespace velsite {
namespace {

constexpr long kReservedFiles = 32;

}  // namespace

long RaiseOpenFileLimit() {
  rlimit limit{};
  // Returns -1 only if the limit cannot be read; a failed raise keeps the old soft limit.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return -1;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return static_cast<long>(limit.rlim_cur);
}

long ConnectionCapacity() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1;
  const long files = static_cast<long>(limit.rlim_cur);
  // Holds back 32 descriptors when the limit allows it, otherwise half: 1024 gives 992, and 64
  // gives 32.
  return files > 2 * kReservedFiles ? files - kReservedFiles : files / 2;
}

}  // namespace velsite
