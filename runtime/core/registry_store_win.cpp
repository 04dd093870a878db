// The registry store on Windows is the registry itself, reached through the
// ANSI functions: names and values are converted between UTF-8 and the ANSI
// code page, and text that the code page cannot hold is refused.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/win/ansi_text_win.h"
#include "runtime/core/registry_store.h"
#include "runtime/win/win32_api.h"

namespace vel::registry {
namespace {

struct RootKey {
  const char* name;
  HKEY key;
};

const RootKey kRoots[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},     {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},   {"HKEY_USERS", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
};

bool SameAsciiName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// "HKEY_CURRENT_USER\Software\x" as its root and the key below it (in the
// ANSI code page); nothing for an unknown root, an empty key below it, or a
// name that the code page cannot hold.
struct KeyPath {
  HKEY root;
  std::string subKey;
};

std::optional<KeyPath> SplitKey(const std::string& key) {
  const std::size_t separator = key.find('\\');
  if (separator == std::string::npos || separator + 1 == key.size()) return std::nullopt;
  const std::string_view rootName = std::string_view(key).substr(0, separator);
  for (const RootKey& root : kRoots) {
    if (!SameAsciiName(rootName, root.name)) continue;
    std::optional<std::string> subKey = win::Utf8ToAnsi(key.substr(separator + 1));
    if (!subKey) return std::nullopt;
    return KeyPath{root.key, std::move(*subKey)};
  }
  return std::nullopt;
}

bool HasZeroByte(std::string_view text) { return text.find('\0') != std::string_view::npos; }

class OpenKey {
 public:
  OpenKey() = default;
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  HKEY* Out() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// The string data of a value, without its terminating zeros.
std::optional<std::string> QueryString(HKEY key, const char* valueName) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    std::string data(size, '\0');
    const LONG status = RegQueryValueExA(key, valueName, nullptr, &type,
                                         reinterpret_cast<BYTE*>(data.data()), &size);
    if (status == ERROR_MORE_DATA) continue;  // the value grew in between
    if (status != ERROR_SUCCESS) return std::nullopt;
    data.resize(size);
    while (!data.empty() && data.back() == '\0') data.pop_back();
    return data;
  }
  return std::nullopt;
}

}  // namespace

// There is no store file: the registry keeps the values.
std::string StorePath() { return {}; }

std::optional<std::string> ReadValue(const std::string& key, const std::string& valueName) {
  const std::optional<KeyPath> path = SplitKey(key);
  const std::optional<std::string> name = win::Utf8ToAnsi(valueName);
  if (!path || !name) return std::nullopt;
  OpenKey open;
  if (RegOpenKeyExA(path->root, path->subKey.c_str(), 0, KEY_READ, open.Out()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  const std::optional<std::string> data = QueryString(open.Get(), name->c_str());
  if (!data) return std::nullopt;
  return win::AnsiToUtf8(*data);
}

bool WriteValue(const std::string& key, const std::string& valueName, const std::string& value) {
  if (HasZeroByte(key) || HasZeroByte(valueName) || HasZeroByte(value)) return false;
  const std::optional<KeyPath> path = SplitKey(key);
  const std::optional<std::string> name = win::Utf8ToAnsi(valueName);
  const std::optional<std::string> data = win::Utf8ToAnsi(value);
  if (!path || !name || !data) return false;
  OpenKey open;
  if (RegCreateKeyExA(path->root, path->subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE, nullptr, open.Out(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  return RegSetValueExA(open.Get(), name->c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(data->c_str()),
                        static_cast<DWORD>(data->size() + 1)) == ERROR_SUCCESS;
}

bool KeyExists(const std::string& key) {
  const std::optional<KeyPath> path = SplitKey(key);
  if (!path) return false;
  OpenKey open;
  return RegOpenKeyExA(path->root, path->subKey.c_str(), 0, KEY_READ, open.Out()) == ERROR_SUCCESS;
}

}  // namespace vel::registry
