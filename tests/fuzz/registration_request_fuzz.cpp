// The registration request as the server receives it; the input is its
// bytes. Promises: a request that is taken has four fields within the
// form's limits, without bars or control characters, and is exactly the
// GBK of "注册|Q|F|P|R" made of them; while its bytes arrive, every start
// of it can still become a request, and it holds all its separators.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "server/registration_request.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/iconv_gbk.h"

namespace {

std::size_t Characters(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool Clean(const std::string& field, std::size_t maxCharacters) {
  const bool controls = std::any_of(field.begin(), field.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '|';
  });
  return !field.empty() && !controls && Characters(field) <= maxCharacters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(vel::fuzz::Bytes(data, size));
  const std::optional<velsite::Player> player = velsite::ParseRequest(bytes);
  if (!player) return 0;
  FUZZ_PROMISE(Clean(player->qq, 15) && Clean(player->farmLevel, 3) &&
               Clean(player->pastureLevel, 3) && Clean(player->condition, 40));
  FUZZ_PROMISE(vel::IconvToGbk("注册|" + player->qq + "|" + player->farmLevel + "|" +
                               player->pastureLevel + "|" + player->condition) == bytes);
  FUZZ_PROMISE(velsite::HasAllFields(bytes));
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    FUZZ_PROMISE(velsite::CouldBeRequest(std::string_view(bytes).substr(0, length)));
  }
  return 0;
}
