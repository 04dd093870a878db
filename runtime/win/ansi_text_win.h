// Text for the Windows API: vel's UTF-8 in the forms that the "A" functions
// (the ANSI code page, or GBK where a protocol fixes it) and the "W"
// functions (UTF-16) take.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vel::win {

inline constexpr unsigned kGbkCodePage = 936;

// nullopt when the text is not UTF-8 or holds a character that the code
// page lacks: such text is refused rather than written with stand-ins.
std::optional<std::string> Utf8ToCodePage(std::string_view utf8, unsigned codePage);
// The process's ANSI code page (GBK on a Chinese system).
std::optional<std::string> Utf8ToAnsi(std::string_view utf8);
// Bytes that the code page cannot read become the system's stand-in.
std::string AnsiToUtf8(std::string_view ansi);

// nullopt when the text is not UTF-8.
std::optional<std::wstring> Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

}  // namespace vel::win
