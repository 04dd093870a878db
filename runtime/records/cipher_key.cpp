/*
 * Derives a SQLCipher raw key from a password the way the linked library would, then formats it as
 * the library's raw key literal. RawKeyFor probes the library's iteration count once per process,
 * reads the salt from the head of the file and runs nettle's PBKDF2-HMAC-SHA1 over it; any step
 * that cannot be done gives no key.
 */
#include "runtime/records/cipher_key.h"

#define SQLITE_HAS_CODEC 1
#include <nettle/pbkdf2.h>
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace vel::records {
namespace {

constexpr std::size_t kSaltBytes = 16;  // the file's first bytes
constexpr std::size_t kKeyBytes = 32;   // AES-256

using Salt = std::array<std::uint8_t, kSaltBytes>;
using Key = std::array<std::uint8_t, kKeyBytes>;

// The library's key derivation for new connections: its PBKDF2 iteration
// count when it derives as described above (the 3.x releases), else 0.
int LibraryIterations() {
  sqlite3* db = nullptr;
  int iterations = 0;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    auto single = [db](const char* pragma) {
      std::string value;
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr) == SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 0);
        if (text != nullptr) value = reinterpret_cast<const char*>(text);
      }
      sqlite3_finalize(statement);
      return value;
    };
    if (single("PRAGMA cipher_version").starts_with("3.")) {
      iterations = std::atoi(single("PRAGMA cipher_default_kdf_iter").c_str());
    }
  }
  sqlite3_close(db);
  return iterations;
}

std::optional<Salt> ReadSalt(const std::string& nativePath) {
  std::ifstream file(nativePath, std::ios::binary);
  Salt salt{};
  // A missing file, or one shorter than 16 bytes, gives no salt.
  if (!file.read(reinterpret_cast<char*>(salt.data()), salt.size())) return std::nullopt;
  return salt;
}

Key DeriveKey(const std::string& password, const Salt& salt, unsigned iterations) {
  Key key{};
  pbkdf2_hmac_sha1(password.size(), reinterpret_cast<const std::uint8_t*>(password.data()),
                   iterations, salt.size(), salt.data(), key.size(), key.data());
  return key;
}

std::string RawKeyText(const Key& key) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "x'";
  // High nibble first: a byte 0x3f becomes "3f", so the 32 bytes give 64 digits.
  for (const std::uint8_t byte : key) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0f];
  }
  return text + "'";
}

}  // namespace

std::optional<std::string> RawKeyFor(const std::string& nativePath, const std::string& password) {
  // A function-local static: the probe runs only once, on the first call.
  static const int iterations = LibraryIterations();
  if (iterations <= 0 || password.empty() || password.starts_with("x'") ||
      password.starts_with("X'")) {
    return std::nullopt;
  }
  const std::optional<Salt> salt = ReadSalt(nativePath);
  if (!salt) return std::nullopt;
  return RawKeyText(DeriveKey(password, *salt, static_cast<unsigned>(iterations)));
}

}  // namespace vel::records
