#include "runtime/records/cipher_key.h"

#define SQLITE_HAS_CODEC 1
#include <nettle/hmac.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <thread>

namespace vel::records {
namespace {

constexpr std::size_t kSaltBytes = 16;  // the file's first bytes
constexpr std::size_t kKeyBytes = 32;   // AES-256

using Salt = std::array<std::uint8_t, kSaltBytes>;
using Key = std::array<std::uint8_t, kKeyBytes>;
using Block = std::array<std::uint8_t, SHA1_DIGEST_SIZE>;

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
  if (!file.read(reinterpret_cast<char*>(salt.data()), salt.size())) return std::nullopt;
  return salt;
}

// Block `index` (from 1) of PBKDF2-HMAC-SHA1: the blocks are independent,
// so that the two of a key are computed at the same time.
Block Pbkdf2Block(const std::string& password, const Salt& salt, unsigned iterations,
                  std::uint32_t index) {
  hmac_sha1_ctx mac;
  hmac_sha1_set_key(&mac, password.size(), reinterpret_cast<const std::uint8_t*>(password.data()));
  const std::uint8_t number[4] = {static_cast<std::uint8_t>(index >> 24),
                                  static_cast<std::uint8_t>(index >> 16),
                                  static_cast<std::uint8_t>(index >> 8),
                                  static_cast<std::uint8_t>(index)};
  hmac_sha1_update(&mac, salt.size(), salt.data());
  hmac_sha1_update(&mac, sizeof number, number);
  Block u{};
  hmac_sha1_digest(&mac, u.size(), u.data());
  Block block = u;
  for (unsigned round = 1; round < iterations; ++round) {
    hmac_sha1_update(&mac, u.size(), u.data());
    hmac_sha1_digest(&mac, u.size(), u.data());
    for (std::size_t i = 0; i < block.size(); ++i) block[i] ^= u[i];
  }
  return block;
}

// The 32-byte key: all of block 1 and the start of block 2, the second
// computed on a thread of its own when one can be started (and waited for
// however this ends).
Key DeriveKey(const std::string& password, const Salt& salt, unsigned iterations) {
  Block second{};
  std::jthread helper;
  try {
    helper = std::jthread([&] { second = Pbkdf2Block(password, salt, iterations, 2); });
  } catch (const std::system_error&) {
    second = Pbkdf2Block(password, salt, iterations, 2);
  }
  const Block first = Pbkdf2Block(password, salt, iterations, 1);
  if (helper.joinable()) helper.join();
  Key key{};
  std::copy(first.begin(), first.end(), key.begin());
  std::copy(second.begin(), second.begin() + (kKeyBytes - first.size()),
            key.begin() + static_cast<std::ptrdiff_t>(first.size()));
  return key;
}

std::string RawKeyText(const Key& key) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "x'";
  for (const std::uint8_t byte : key) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0f];
  }
  return text + "'";
}

}  // namespace

std::optional<std::string> RawKeyFor(const std::string& nativePath, const std::string& password) {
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
