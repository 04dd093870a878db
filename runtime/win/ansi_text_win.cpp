/*
 * Converts between vel's UTF-8, UTF-16 and Windows code pages by way of UTF-16, calling each
 * Windows function twice: once to size the output and once to fill it. Conversions toward a code
 * page refuse text rather than substitute characters, and conversions back to UTF-8 give an empty
 * string when they fail.
 */
#include "runtime/win/ansi_text_win.h"

#include <climits>

#include "runtime/win/win32_api.h"

namespace vel::win {
namespace {

// The Windows conversion functions take lengths as int, so longer input is refused rather than
// truncated by the cast.
bool FitsInt(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX); }

std::optional<std::wstring> ToWide(std::string_view text, unsigned codePage, DWORD flags) {
  // Handled first because the API reports zero for empty input, which would otherwise read as
  // failure.
  if (text.empty()) return std::wstring();
  if (!FitsInt(text.size())) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
  return wide;
}

// With usedDefault non-null, nullopt when a character had no mapping.
std::optional<std::string> FromWide(std::wstring_view wide, unsigned codePage, DWORD flags,
                                    BOOL* usedDefault) {
  if (wide.empty()) return std::string();
  if (!FitsInt(wide.size())) return std::nullopt;
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedDefault);
  if (length <= 0 || (usedDefault != nullptr && *usedDefault)) return std::nullopt;
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

}  // namespace

std::optional<std::string> Utf8ToCodePage(std::string_view utf8, unsigned codePage) {
  const std::optional<std::wstring> wide = Utf8ToWide(utf8);
  if (!wide) return std::nullopt;
  // Returned before FromWide because WideCharToMultiByte rejects a non-null default-character flag
  // for CP_UTF8; the conversion above has already refused malformed UTF-8.
  if (codePage == CP_UTF8) return std::string(utf8);
  BOOL usedDefault = FALSE;
  return FromWide(*wide, codePage, WC_NO_BEST_FIT_CHARS, &usedDefault);
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8) {
  return Utf8ToCodePage(utf8, GetACP());
}

std::string AnsiToUtf8(std::string_view ansi) {
  const std::optional<std::wstring> wide = ToWide(ansi, CP_ACP, 0);
  return wide ? WideToUtf8(*wide) : std::string();
}

std::optional<std::wstring> Utf8ToWide(std::string_view utf8) {
  return ToWide(utf8, CP_UTF8, MB_ERR_INVALID_CHARS);
}

std::string WideToUtf8(std::wstring_view wide) {
  return FromWide(wide, CP_UTF8, 0, nullptr).value_or(std::string());
}

}  // namespace vel::win
