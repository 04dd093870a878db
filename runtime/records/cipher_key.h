// The encryption key of a SQLCipher file, derived from its password here
// rather than by the library: the same PBKDF2 (HMAC-SHA1, the library's
// iteration count, the salt in the file's first bytes) computed by nettle in
// about half the time of the library's own derivation. The result is handed
// to the library as raw key data, so that it derives nothing itself.
#pragma once

#include <optional>
#include <string>

namespace vel::records {

// The raw key text ("x'" + 64 hex digits + "'") the library takes in place of
// the password of the file at `nativePath`; none when it cannot be derived
// here (a file shorter than its salt, a library whose derivation differs, a
// password that is empty or itself raw key text): then the library gets the password.
std::optional<std::string> RawKeyFor(const std::string& nativePath, const std::string& password);

}  // namespace vel::records
