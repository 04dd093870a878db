/*
 * Recognises and parses the GBK registration request. CouldBeRequest and HasAllFields look at the
 * raw bytes as they arrive. ParseRequest converts the whole request to UTF-8 with iconv, rejects
 * control characters, splits it at the bars and checks each field's length in characters.
 */
#include "server/registration_request.h"

#include <iconv.h>

#include <algorithm>
#include <vector>

namespace velsite {
namespace {

// Longest text of each field, in characters, as the form limits them.
constexpr std::size_t kMaxLengths[] = {15, 3, 3, 40};

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
  iconv_t converter = iconv_open("UTF-8", "GBK");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(gbk);
  // A GBK character of one or two bytes becomes at most three UTF-8 bytes, so three times the
  // input length always has room.
  std::string out(in.size() * 3 + 4, '\0');
  char* inPointer = in.data();
  char* outPointer = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  // Invalid or incomplete GBK, such as a lead byte cut off at the end, fails the conversion.
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a three-byte character
// counts once.
std::size_t CharacterCount(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool HasControlCharacters(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

// There is always at least one field: "a||b" gives {"a", "", "b"}, and a trailing bar gives an
// empty last field.
std::vector<std::string> SplitAtBars(const std::string& text) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == '|') fields.emplace_back();
    else fields.back() += c;
  }
  return fields;
}

}  // namespace

bool CouldBeRequest(std::string_view bytes) {
  const std::size_t compared = std::min(bytes.size(), kRequestPrefix.size());
  // Only the bytes received so far are compared: two bytes are checked against the first two bytes
  // of the prefix, and an empty input is still a possible request.
  return bytes.size() <= kMaxRequestBytes &&
         bytes.substr(0, compared) == kRequestPrefix.substr(0, compared);
}

// GBK bytes of "|" may be the second byte of a character: the count is only a
// hint that the request may be whole; ParseRequest decides.
bool HasAllFields(std::string_view bytes) {
  // Five or more bars also count; ParseRequest then refuses any count other than five fields.
  return std::count(bytes.begin(), bytes.end(), '|') >= 4;
}

std::optional<Player> ParseRequest(std::string_view bytes) {
  // The raw prefix is checked before the costlier conversion.
  if (bytes.size() > kMaxRequestBytes || !bytes.starts_with(kRequestPrefix)) return std::nullopt;
  const std::optional<std::string> text = GbkToUtf8(bytes);
  if (!text || HasControlCharacters(*text)) return std::nullopt;
  const std::vector<std::string> fields = SplitAtBars(*text);
  if (fields.size() != 5 || fields[0] != "注册") return std::nullopt;
  for (std::size_t i = 1; i < 5; ++i) {
    // Limits are in characters, not bytes: a 16-digit qq is refused, and so is an empty field.
    if (fields[i].empty() || CharacterCount(fields[i]) > kMaxLengths[i - 1]) return std::nullopt;
  }
  return Player{fields[1], fields[2], fields[3], fields[4]};
}

}  // namespace velsite
