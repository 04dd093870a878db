// UTF-8 to GBK for the sender's payload.
#pragma once

#include <optional>
#include <string>

namespace vel::handoff {

// Nothing when the text is not UTF-8 or holds a character GBK lacks.
std::optional<std::string> Utf8ToGbkExactly(const std::string& utf8);

}  // namespace vel::handoff
