// A second process that hands MainWindow an address the way any sender on
// Windows does: it registers the channel's message under the window title's
// GBK bytes, keeps a header "A$L&D" and the payload in its own memory, and
// sends the message with its descriptor; the receiver answers by writing
// 0x02 at A. Cases other than "good" break the format on purpose.
//
//   handoff_sender_win <window> <case> [<payload in hex> | <process id>]
//
// Exit code: 0 the acknowledgement came, 1 it did not, 2 bad arguments or
// no message, 3 the message was not delivered within 5 s, 4 another byte
// came back.
#include <cstdint>
#include <cstdio>
#include <string>

#include "browser/program.h"
#include "runtime/win/ansi_text_win.h"
#include "runtime/win/win32_api.h"

namespace {

enum Exit {
  kAcknowledged = 0,
  kNoAcknowledgement = 1,
  kBadArguments = 2,
  kNotDelivered = 3,
  kOtherByte = 4
};

volatile unsigned char acknowledgement = 0;

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string AddressOf(const volatile void* at) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(at));
}

// What goes out: the descriptor (message parameter one) and the header.
struct Outgoing {
  std::uint64_t descriptor = 0;
  std::string header;
};

std::string ProcessIdDigits(const std::string& kase, const std::string& extra) {
  return kase == "dead-process" ? extra : std::to_string(GetCurrentProcessId());
}

std::string HeaderFor(const std::string& kase, const std::string& payload) {
  std::string ack = AddressOf(&acknowledgement);
  std::string length = std::to_string(payload.size());
  std::string separatorOne = "$", separatorTwo = "&";
  if (kase == "no-dollar") separatorOne = "#";
  if (kase == "no-ampersand") separatorTwo = "#";
  if (kase == "letters") ack = "x" + ack;
  if (kase == "thirty-digits") ack = "123456789012345678901234567890";
  if (kase == "two-gib") length = "2147483648";
  return ack + separatorOne + length + separatorTwo + AddressOf(payload.data());
}

Outgoing Build(const std::string& kase, const std::string& extra, const std::string& payload) {
  Outgoing out;
  out.header = HeaderFor(kase, payload);
  const std::string id = ProcessIdDigits(kase, extra);
  std::string descriptor = std::to_string(id.size()) + id + std::to_string(out.header.size());
  if (kase == "header-10000") descriptor = std::to_string(id.size()) + id + "10000";
  if (kase == "k-beyond-digits") descriptor = "9" + id;
  if (kase == "descriptor-zero") descriptor = "0";
  if (kase == "descriptor-one") descriptor = "1";
  out.descriptor = std::stoull(descriptor);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return kBadArguments;
  const auto window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::stoull(argv[1])));
  const std::string kase = argv[2];
  const std::string extra = argc > 3 ? argv[3] : "";
  if (kase == "exit") return 0;

  const std::string title = kase == "good-upper-case" ? UpperAscii(vel::kMainWindowTitle)
                                                      : std::string(vel::kMainWindowTitle);
  const auto gbkTitle = vel::win::Utf8ToCodePage(title, vel::win::kGbkCodePage);
  const UINT message = gbkTitle ? RegisterWindowMessageA(gbkTitle->c_str()) : 0;
  if (message == 0) return kBadArguments;

  const std::string payload = kase.rfind("good", 0) == 0 ? FromHex(extra) : "http://127.0.0.1/";
  const Outgoing out = Build(kase, extra, payload);
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(window, message, static_cast<WPARAM>(out.descriptor),
                           reinterpret_cast<LPARAM>(out.header.data()), SMTO_NORMAL, 5000,
                           &result)) {
    return kNotDelivered;
  }
  if (acknowledgement == 0x02) return kAcknowledged;
  return acknowledgement == 0 ? kNoAcknowledgement : kOtherByte;
}
