/*
 * Reads and writes one INI value in a runtime file: names and values go to GBK, the ini_profile
 * rules run over the whole file's text, and a read value comes back as UTF-8.
 */
#include "runtime/shared/ini_over_files.h"

#include "runtime/core/ini_profile.h"

namespace vel::shared {

std::string ReadIni(Runtime& runtime, const std::string& path, const std::string& section,
                    const std::string& key) {
  const std::string text = runtime.ReadFile(path).value_or(std::string());
  return runtime.FromGbk(ini::ReadValue(text, runtime.ToGbk(section), runtime.ToGbk(key)));
}

bool WriteIni(Runtime& runtime, const std::string& path, const std::string& section,
              const std::string& key, const std::string& value) {
  const std::string gbkSection = runtime.ToGbk(section);
  const std::string gbkKey = runtime.ToGbk(key);
  const std::string gbkValue = runtime.ToGbk(value);
  // Checked before the file is read, so refused arguments never reach it.
  if (!ini::CanWrite(gbkSection, gbkKey, gbkValue)) return false;
  const std::string text = runtime.ReadFile(path).value_or(std::string());
  return runtime.WriteFile(path, ini::WriteValue(text, gbkSection, gbkKey, gbkValue));
}

}  // namespace vel::shared
