// UTF-8 <-> GBK with the C library's iconv (on Windows with code page 936,
// iconv_gbk_win.cpp), with the runtime's rules for what does not convert:
// characters that GBK lacks (and bytes that are not UTF-8) become "?"; GBK
// text ends at its first zero byte, and bytes that are not GBK become U+FFFD
// while the rest of the text still converts.
#pragma once

#include <string>
#include <string_view>

namespace vel {

std::string IconvToGbk(std::string_view utf8);
std::string IconvFromGbk(std::string_view gbk);

}  // namespace vel
