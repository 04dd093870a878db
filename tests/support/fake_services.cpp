#include "tests/support/fake_services.h"

namespace vel {

bool FakeDownloader::Start(const DownloadRequest& request) {
  requests.push_back(request);
  cancelled = false;
  if (onStart) onStart(request);
  return startResult;
}

int FakeDownloader::Raise(DownloadEvent event, std::int64_t value) {
  if (requests.empty() || !requests.back().callback) return 0;
  return requests.back().callback(event, 0, value, 0, 0);
}

bool FakeRecordTable::GoTo(int record) {
  if (record < 1 || record > RecordCount()) return false;
  current_ = record;
  return true;
}

std::string FakeRecordTable::Field(const std::string& name) const {
  if (current_ < 1) return {};
  const Row& row = rows_[static_cast<std::size_t>(current_ - 1)];
  auto it = row.find(name);
  return it == row.end() ? std::string() : it->second;
}

std::optional<std::string> FakeProcessMemory::Read(std::uint64_t address, std::size_t size) {
  reads.emplace_back(address, size);
  for (const auto& [start, bytes] : blocks) {
    if (address >= start && address - start <= bytes.size() &&
        size <= bytes.size() - (address - start)) {
      return bytes.substr(static_cast<std::size_t>(address - start), size);
    }
  }
  return std::nullopt;
}

bool FakeProcessMemory::Write(std::uint64_t address, const std::string& bytes) {
  for (auto& [start, block] : blocks) {
    if (address >= start && address - start + bytes.size() <= block.size()) {
      block.replace(static_cast<std::size_t>(address - start), bytes.size(), bytes);
      writes.emplace_back(address, bytes);
      return true;
    }
  }
  return false;
}

}  // namespace vel
