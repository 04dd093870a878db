/*
 * Parses the two sender-controlled parts of a hand-off, the descriptor number and the header text,
 * into typed values. Anything that breaks the format or its limits is rejected. Both parsers read
 * their decimal fields through DecimalValue, which refuses empty, non-digit and overflowing text.
 */
#include "handoff/handoff_message.h"

#include <limits>
#include <string_view>

namespace vel {
namespace {

// The value of a text of decimal digits; nothing when the text is empty,
// holds another character or does not fit 64 bits.
std::optional<std::uint64_t> DecimalValue(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Checked before multiplying. With value 1844674407370955161 and digit 6, (kMax - 6) / 10 is
    // 1844674407370955160, so the digit is refused.
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::optional<SenderDescriptor> ParseSenderDescriptor(std::uint64_t descriptor) {
  const std::string text = std::to_string(descriptor);
  // to_string gives no sign and no empty text, so text[0] is a digit. It is '0' only for
  // descriptor 0.
  const std::size_t k = static_cast<std::size_t>(text[0] - '0');
  // At least one digit of H must follow the id. For 4328023, k is 4, the id is "3280" and H is
  // "23".
  if (k < 1 || text.size() <= 1 + k) return std::nullopt;
  const std::optional<std::uint64_t> processId = DecimalValue(std::string_view(text).substr(1, k));
  const std::optional<std::uint64_t> headerLength =
      DecimalValue(std::string_view(text).substr(1 + k));
  if (!processId || !headerLength || *processId == 0 || *headerLength == 0 ||
      *headerLength > kMaxHandoffHeaderLength) {
    return std::nullopt;
  }
  return SenderDescriptor{static_cast<std::int64_t>(*processId),
                          static_cast<std::size_t>(*headerLength)};
}

std::optional<HandoffHeader> ParseHandoffHeader(const std::string& bytes) {
  // Built from c_str, so the view stops at the first zero byte and ignores the rest.
  const std::string_view text(bytes.c_str());  // up to the first zero byte
  const std::size_t dollar = text.find('$');
  if (dollar == std::string_view::npos) return std::nullopt;
  const std::size_t ampersand = text.find('&', dollar + 1);
  if (ampersand == std::string_view::npos) return std::nullopt;
  const auto ack = DecimalValue(text.substr(0, dollar));
  const auto length = DecimalValue(text.substr(dollar + 1, ampersand - dollar - 1));
  const auto payload = DecimalValue(text.substr(ampersand + 1));
  if (!ack || !length || !payload || *length > kMaxHandoffPayloadLength) return std::nullopt;
  return HandoffHeader{*ack, *length, *payload};
}

}  // namespace vel
