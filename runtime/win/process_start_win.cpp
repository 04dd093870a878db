/*
 * Starts a program from a UTF-8 path as a detached Windows process in the program's own folder,
 * and releases the process handles at once.
 */
#include "runtime/win/process_start_win.h"

#include <optional>

#include "runtime/win/ansi_text_win.h"
#include "runtime/win/win32_api.h"

namespace vel::win {

bool StartDetachedProgram(const std::string& nativePath) {
  const std::optional<std::wstring> program = Utf8ToWide(nativePath);
  if (!program || program->empty()) return false;
  const auto separator = program->find_last_of(L"\\/");
  const std::wstring folder =
      separator == std::wstring::npos ? std::wstring() : program->substr(0, separator);
  // The command line is the program's path alone, quoted for blanks.
  std::wstring commandLine = L"\"" + *program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // CreateProcessW needs a writable command-line buffer, hence the non-const string; a null folder
  // makes the child inherit the caller's current folder.
  if (!CreateProcessW(program->c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
    return false;
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return true;
}

}  // namespace vel::win
