// What the fuzz targets share: a promise that aborts when broken (so that
// libFuzzer and the replay programs both stop on it, with the reason), and
// the input cut into the pieces a target needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#define FUZZ_PROMISE(condition)                                                          \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

namespace vel::fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input as fields separated by a zero byte; missing fields are empty.
inline std::vector<std::string> Fields(std::string_view input, std::size_t count) {
  std::vector<std::string> fields(count);
  std::size_t field = 0;
  for (char c : input) {
    if (c == '\0' && field + 1 < count) ++field;
    else fields[field] += c;
  }
  return fields;
}

}  // namespace vel::fuzz
