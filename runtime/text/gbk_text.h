// UTF-8 <-> GBK, the code page of every file and message of the system.
#pragma once

#include <string>
#include <string_view>

namespace vel::text {

std::string Utf8ToGbk(std::string_view utf8);
// Ends at the first zero byte; invalid bytes become U+FFFD, the rest is kept.
std::string GbkToUtf8(std::string_view gbk);

}  // namespace vel::text
