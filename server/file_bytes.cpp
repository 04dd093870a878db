/*
 * Reads a whole file in binary mode into one string, one 64 KiB stack block at a time.
 */
#include "server/file_bytes.h"

#include <fstream>

namespace velsite {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char block[1 << 16];
  // The last, partial block makes read fail but leaves gcount above zero, so it is still appended.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    bytes.append(block, static_cast<std::size_t>(in.gcount()));
  }
  // Reaching the end of the file sets only eof and fail; bad marks a real read error.
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace velsite
