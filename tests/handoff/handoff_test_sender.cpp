// handoff_test_sender TITLE ADDRESS [--descriptor T] [--header T] [--pid N] [--repeat N]
//
// A sender for tests and the benchmark that may break the format on purpose.
// The descriptor template may use {k}, {pid} and {H}; the header template
// {A}, {L} and {D} (this process's acknowledgement byte, payload length and
// payload address). --pid names another process in the descriptor. Each
// hand-off waits until the receiver has handled it, then prints "ack
// MICROSECONDS" (send to acknowledgement) or "no-ack". Exits 0 when every
// hand-off was acknowledged, 1 when one was not, 2 when the receiver was not
// found or did not handle a message within 5 s.
#include <sys/prctl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>

#include "runtime/handoff/sender/gbk_encoding.h"
#include "runtime/handoff/sender/handoff_exchange.h"

namespace {

using namespace vel::handoff;

struct Options {
  std::string title, address;
  std::string descriptor = "{k}{pid}{H}";
  std::string header = "{A}${L}&{D}";
  std::int64_t pid = ::getpid();
  long repeat = 1;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "handoff_test_sender: %s\n", message.c_str());
  return 2;
}

std::string Fill(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& [name, value] : values) {
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
      text.replace(at, name.size(), value);
      at += value.size();
    }
  }
  return text;
}

std::optional<std::uint64_t> Number(const std::string& text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<Options> Parse(int argc, char** argv) {
  if (argc < 3) return std::nullopt;
  Options options;
  options.title = argv[1];
  options.address = argv[2];
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--descriptor")
      options.descriptor = value;
    else if (name == "--header")
      options.header = value;
    else if (name == "--pid" && Number(value))
      options.pid = static_cast<std::int64_t>(*Number(value));
    else if (name == "--repeat" && Number(value))
      options.repeat = static_cast<long>(*Number(value));
    else
      return std::nullopt;
  }
  if ((argc - 3) % 2 != 0) return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = Parse(argc, argv);
  if (!options)
    return Fail("usage: TITLE ADDRESS [--descriptor T] [--header T] [--pid N] [--repeat N]");
  const std::optional<std::string> gbkTitle = Utf8ToGbkExactly(options->title);
  const std::optional<std::string> payload = Utf8ToGbkExactly(options->address);
  if (!gbkTitle || !payload) return Fail("title and address must be GBK-writable UTF-8");

  XHandoffClient x;
  if (!x.Connected()) return Fail("no X display");
  const xcb_window_t window = x.FindWindowByTitle(options->title);
  const xcb_atom_t type = x.RegisteredMessageType(*gbkTitle);
  if (window == 0 || type == XCB_ATOM_NONE) return Fail("no receiver under that title");
  ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);

  OutgoingHandoff handoff(*payload);
  handoff.SetHeader(Fill(options->header, {{"{A}", std::to_string(handoff.AckAddress())},
                                           {"{L}", std::to_string(handoff.PayloadLength())},
                                           {"{D}", std::to_string(handoff.PayloadAddress())}}));
  const std::string pid = std::to_string(options->pid);
  const std::optional<std::uint64_t> descriptor =
      Number(Fill(options->descriptor, {{"{k}", std::to_string(pid.size())},
                                        {"{pid}", pid},
                                        {"{H}", std::to_string(handoff.Header().size())}}));
  if (!descriptor) return Fail("the descriptor is not a 64-bit number");

  bool allAcknowledged = true;
  for (long i = 0; i < options->repeat; ++i) {
    const ExchangeResult result =
        Exchange(x, window, type, *descriptor, handoff, std::chrono::seconds(5));
    if (!result.handled) return Fail("the receiver did not handle the message");
    allAcknowledged = allAcknowledged && result.acknowledged;
    if (result.acknowledged) {
      const auto us = std::chrono::duration_cast<std::chrono::microseconds>(result.toAck).count();
      std::printf("ack %lld\n", static_cast<long long>(us));
    } else {
      std::printf("no-ack\n");
    }
  }
  return allAcknowledged ? 0 : 1;
}
