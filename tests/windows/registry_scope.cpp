#include "tests/windows/registry_scope.h"

#include <stdexcept>
#include <vector>

#include "tests/windows/win_test_support.h"

namespace vel::wintest {

RegistryScope::RegistryScope(std::wstring subKey) : subKey_(std::move(subKey)) {
  RegDeleteTreeW(HKEY_CURRENT_USER, subKey_.c_str());
}

RegistryScope::~RegistryScope() { RegDeleteTreeW(HKEY_CURRENT_USER, subKey_.c_str()); }

void SetUserString(const std::wstring& subKey, const std::wstring& name,
                   const std::wstring& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot create a registry key");
  }
  const LONG status =
      RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) throw std::runtime_error("cannot write a registry value");
}

std::optional<std::wstring> ReadString(HKEY root, const std::wstring& subKey,
                                       const std::wstring& name) {
  DWORD size = 0;
  if (RegGetValueW(root, subKey.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
  if (RegGetValueW(root, subKey.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, data.data(),
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(data.data());
}

}  // namespace vel::wintest
