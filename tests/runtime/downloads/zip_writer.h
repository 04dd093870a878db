// ZIP archives made byte by byte for the tests, so that an archive can say
// what no well-behaved archiver would: a ".." path, a symbolic link, a size
// or checksum that lies, an encryption flag, raw GBK names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vel::downloadtest {

struct ZipEntrySpec {
  std::string name;  // stored as these bytes
  std::string data;
  bool deflate = false;
  bool utf8Flag = false;
  bool encrypted = false;                     // only the flag: the data stays as given
  std::optional<std::uint32_t> unixMode;      // type and permission bits, made on Unix
  std::optional<std::uint32_t> declaredSize;  // instead of the real size
  std::optional<std::uint32_t> crc;           // instead of the real checksum
};

std::string MakeZip(const std::vector<ZipEntrySpec>& entries);

}  // namespace vel::downloadtest
