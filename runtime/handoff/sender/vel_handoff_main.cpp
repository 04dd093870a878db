// vel-handoff TITLE ADDRESS
//
// Hands ADDRESS to the running window titled TITLE through its hand-off
// channel and waits up to 5 s for the acknowledgement. Exits 0 when the
// window acknowledged the address, 1 otherwise.
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

#include "runtime/handoff/sender/gbk_encoding.h"
#include "runtime/handoff/sender/handoff_exchange.h"

namespace {

using namespace vel::handoff;

constexpr auto kTimeout = std::chrono::seconds(5);

int Fail(const char* message) {
  std::fprintf(stderr, "vel-handoff: %s\n", message);
  return 1;
}

// Lets the receiver read and write this process's memory where the system
// restricts that to a process's tracers (Yama); elsewhere this changes nothing.
void AllowReceiverAccess(std::int64_t receiverProcessId) {
  const unsigned long tracer =
      receiverProcessId > 0 ? static_cast<unsigned long>(receiverProcessId) : PR_SET_PTRACER_ANY;
  ::prctl(PR_SET_PTRACER, tracer, 0, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: vel-handoff TITLE ADDRESS");
  const std::string title = argv[1];
  const std::optional<std::string> gbkTitle = Utf8ToGbkExactly(title);
  const std::optional<std::string> payload = Utf8ToGbkExactly(argv[2]);
  if (!gbkTitle || !payload) return Fail("the title and the address must be GBK-writable UTF-8");

  XHandoffClient x;
  if (!x.Connected()) return Fail("cannot connect to the X display");
  const xcb_window_t window = x.FindWindowByTitle(title);
  if (window == 0) return Fail("no window has that title");
  const xcb_atom_t type = x.RegisteredMessageType(*gbkTitle);
  if (type == XCB_ATOM_NONE) return Fail("no program receives hand-offs under that title");
  AllowReceiverAccess(x.WindowProcessId(window));

  OutgoingHandoff handoff(*payload);
  const std::optional<std::uint64_t> descriptor =
      SenderDescriptor(::getpid(), handoff.Header().size());
  if (!descriptor) return Fail("this process id does not fit a descriptor");
  const ExchangeResult result = Exchange(x, window, type, *descriptor, handoff, kTimeout);
  if (!result.acknowledged) return Fail("the window did not acknowledge the address");
  return 0;
}
