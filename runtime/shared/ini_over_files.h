// INI profiles over a runtime's own files: the file is read whole, the rules
// of runtime/core/ini_profile.h apply to its GBK text, and a change replaces
// the file through Runtime::WriteFile, which writes atomically. Names and
// values come and go as UTF-8; a file that is missing reads as empty.
#pragma once

#include <string>

#include "runtime/runtime_services.h"

namespace vel::shared {

std::string ReadIni(Runtime& runtime, const std::string& path, const std::string& section,
                    const std::string& key);

// False, with the file untouched, when the rules refuse the arguments or the
// file cannot be written.
bool WriteIni(Runtime& runtime, const std::string& path, const std::string& section,
              const std::string& key, const std::string& value);

}  // namespace vel::shared
