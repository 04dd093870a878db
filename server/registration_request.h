// The registration request "注册|Q|F|P|R" in GBK, as the form sends it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "server/player.h"

namespace velsite {

inline constexpr std::size_t kMaxRequestBytes = 4096;
// "注册|" in GBK: every request starts with these bytes.
inline constexpr std::string_view kRequestPrefix = "\xD7\xA2\xB2\xE1|";

// Whether the bytes received so far can still become a request.
bool CouldBeRequest(std::string_view bytes);
// Whether the bytes hold every field separator of a request (the last field
// may still grow).
bool HasAllFields(std::string_view bytes);
// The player of a complete request; nothing when the request is malformed:
// not GBK, another prefix, not exactly five fields, an empty or too long
// field, or control characters.
std::optional<Player> ParseRequest(std::string_view bytes);

}  // namespace velsite
