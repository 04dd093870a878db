// Registry keys that a test owns while it runs. The Windows tests run in a
// scratch Wine prefix (scripts/test-windows), whose registry is theirs.
#pragma once

#include <optional>
#include <string>

#include "runtime/win/win32_api.h"

namespace vel::wintest {

// Deletes the key below HKEY_CURRENT_USER, with everything in it, when made
// and when gone.
class RegistryScope {
 public:
  explicit RegistryScope(std::wstring subKey);
  RegistryScope(const RegistryScope&) = delete;
  RegistryScope& operator=(const RegistryScope&) = delete;
  ~RegistryScope();

 private:
  std::wstring subKey_;
};

// A string value below HKEY_CURRENT_USER, written with the wide function.
void SetUserString(const std::wstring& subKey, const std::wstring& name, const std::wstring& value);

// A value as the wide function reads it: nullopt when missing or not a
// string. An empty name reads the key's default value.
std::optional<std::wstring> ReadString(HKEY root, const std::wstring& subKey,
                                       const std::wstring& name);

}  // namespace vel::wintest
