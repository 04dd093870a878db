#include "tests/runtime/downloads/zip_writer.h"

#include <zlib.h>

namespace vel::downloadtest {
namespace {

void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

std::string RawDeflate(const std::string& data) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

struct Written {
  std::uint32_t offset, crc, compressedSize, size, flags, method;
};

// The fields that the local header and the central directory share.
void PutCommon(std::string& out, const ZipEntrySpec& entry, const Written& w) {
  Put16(out, 20);  // version needed
  Put16(out, w.flags);
  Put16(out, w.method);
  Put16(out, 0);     // time
  Put16(out, 0x21);  // date: 1980-01-01
  Put32(out, w.crc);
  Put32(out, w.compressedSize);
  Put32(out, w.size);
  Put16(out, static_cast<std::uint32_t>(entry.name.size()));
  Put16(out, 0);  // extra field
}

}  // namespace

std::string MakeZip(const std::vector<ZipEntrySpec>& entries) {
  std::string out, central;
  for (const ZipEntrySpec& entry : entries) {
    const std::string stored = entry.deflate ? RawDeflate(entry.data) : entry.data;
    const auto realCrc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                                         static_cast<uInt>(entry.data.size())));
    const Written w{static_cast<std::uint32_t>(out.size()),
                    entry.crc.value_or(realCrc),
                    static_cast<std::uint32_t>(stored.size()),
                    entry.declaredSize.value_or(static_cast<std::uint32_t>(entry.data.size())),
                    (entry.utf8Flag ? 0x800u : 0u) | (entry.encrypted ? 1u : 0u),
                    entry.deflate ? 8u : 0u};
    Put32(out, 0x04034b50);
    PutCommon(out, entry, w);
    out += entry.name + stored;

    Put32(central, 0x02014b50);
    Put16(central, (entry.unixMode ? 3u << 8 : 0u) | 20u);  // made by
    PutCommon(central, entry, w);
    Put16(central, 0);  // comment
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    Put32(central, entry.unixMode ? *entry.unixMode << 16 : 0u);
    Put32(central, w.offset);
    central += entry.name;
  }
  const auto centralOffset = static_cast<std::uint32_t>(out.size());
  out += central;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(central.size()));
  Put32(out, centralOffset);
  Put16(out, 0);
  return out;
}

}  // namespace vel::downloadtest
