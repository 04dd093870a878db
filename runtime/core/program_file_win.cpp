// Windows has no step that swaps two files' names, so Exchange always says
// no and leaves both files as they were; a program there runs by its name's
// extension, so there are no run bits to set.
#include <optional>

#include "runtime/win/ansi_text_win.h"
#include "runtime/core/program_file.h"
#include "runtime/win/win32_api.h"

namespace vel::files {

bool Exchange(const std::string&, const std::string&) { return false; }

bool MakeExecutable(const std::string& nativePath) {
  const std::optional<std::wstring> path = win::Utf8ToWide(nativePath);
  if (!path) return false;
  const DWORD attributes = GetFileAttributesW(path->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace vel::files
