// The registry store file. Input: key, value name, value and the file's
// text, parted by zero bytes (the text last). The file is written to a
// scratch folder that VEL_REGISTRY names. Promises: a refused write leaves
// the file as it was; a write reads back as the value stored; every other
// value that the text names reads the same before and after.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/registry_store.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// A folder of its own for the process's runs, removed at its end.
struct ScratchFolder {
  ScratchFolder() {
    char pattern[] = "/tmp/vel-fuzz-registry-XXXXXX";
    const char* made = mkdtemp(pattern);
    FUZZ_PROMISE(made != nullptr);
    path = made;
  }
  ~ScratchFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string Trim(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// The quoted text at the start of s, escapes undone; nothing when unclosed.
std::optional<std::string> Quoted(const std::string& s) {
  std::string result;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] == '"') return result;
    if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) ++i;
    result += s[i];
  }
  return std::nullopt;
}

// Every (key, value name) that the text's lines name, roughly.
std::vector<std::pair<std::string, std::string>> NamedValues(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> values;
  std::string key;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(begin, end - begin));
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      key = line.substr(1, line.size() - 2);
    } else if (line.starts_with('@')) {
      values.emplace_back(key, "");
    } else if (line.starts_with('"')) {
      if (auto name = Quoted(line)) values.emplace_back(key, *name);
    }
    begin = end + 1;
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = vel::fuzz::Fields(vel::fuzz::Bytes(data, size), 4);
  const std::string& key = fields[0];
  const std::string& name = fields[1];
  const std::string& value = fields[2];
  const std::string& text = fields[3];
  static const ScratchFolder scratch;
  const std::string path = scratch.path + "/registry.reg";
  setenv("VEL_REGISTRY", path.c_str(), 1);
  WriteFile(path, text);

  std::vector<std::pair<std::string, std::string>> others;
  std::vector<std::optional<std::string>> before;
  for (const auto& [otherKey, otherName] : NamedValues(text)) {
    if (SameName(otherKey, key) && SameName(otherName, name)) continue;
    others.emplace_back(otherKey, otherName);
    before.push_back(vel::registry::ReadValue(otherKey, otherName));
  }
  (void)vel::registry::KeyExists(key);
  if (!vel::registry::WriteValue(key, name, value)) {
    FUZZ_PROMISE(ReadFile(path) == text);
    return 0;
  }
  FUZZ_PROMISE(vel::registry::ReadValue(key, name) == value);
  FUZZ_PROMISE(vel::registry::KeyExists(key));
  for (std::size_t i = 0; i < others.size(); ++i) {
    FUZZ_PROMISE(vel::registry::ReadValue(others[i].first, others[i].second) == before[i]);
  }
  return 0;
}
