// The registration server's answer as it arrives in pieces. Input: one byte
// of flags (bit 0: the server closes after the answer), eight bytes of piece
// lengths (1 to 256, taken in turn), then the answer's bytes. The form is
// filled in and sent on the fake runtime, once with the answer in one piece
// and once in the pieces. Promise: both give the same message boxes and
// leave the window open or closed alike.
#include <string>
#include <vector>

#include "friends/registration_window.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/fake_runtime.h"

namespace {

struct Outcome {
  std::vector<vel::MessageBoxCall> shown;
  bool stayedOpen = false;
  bool operator==(const Outcome&) const = default;
};

Outcome Exchange(const std::vector<std::string>& pieces, bool closes) {
  vel::FakeRuntime runtime;
  Outcome outcome;
  runtime.onModal = [&](vel::FakeWindow& w) {
    const char* boxes[][2] = {{"编辑框1", "12345"}, {"编辑框2", "12345"}, {"编辑框3", "10"},
                              {"编辑框4", "5"}, {"编辑框5", "勤快的"}};
    for (const auto& [name, text] : boxes) w.Any(name).SetText(text);
    w.Click("按钮2");
    for (const std::string& piece : pieces) {
      if (w.IsOpen()) w.ArriveData("客户1", piece);
    }
    if (closes && w.IsOpen()) w.ClosePeer("客户1");
    outcome.stayedOpen = w.IsOpen();
  };
  runtime.ShowModal(vel::RegistrationWindowForm(runtime));
  outcome.shown = runtime.messageBoxes;
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  const bool closes = (data[0] & 1) != 0;
  const std::string answer(vel::fuzz::Bytes(data + 9, size - 9));
  std::vector<std::string> pieces;
  for (std::size_t at = 0, turn = 0; at < answer.size(); ++turn) {
    const std::size_t length = static_cast<std::size_t>(data[1 + turn % 8]) + 1;
    pieces.push_back(answer.substr(at, length));
    at += length;
  }
  const Outcome whole = Exchange(answer.empty() ? std::vector<std::string>{} : std::vector{answer}, closes);
  FUZZ_PROMISE(Exchange(pieces, closes) == whole);
  FUZZ_PROMISE(whole.shown.size() <= 1);
  FUZZ_PROMISE(whole.stayedOpen == whole.shown.empty());
  return 0;
}
