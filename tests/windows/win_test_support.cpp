/*
 * Helpers for the Windows tests: UTF-8 conversion through std::filesystem path encodings,
 * whole-file reads and writes, uniquely named temporary folders, and child processes. WaitUntil
 * and ChildProcess::Wait share one loop: pump messages, check, stop at the deadline, otherwise
 * sleep until input arrives or kPollSlice passes, so this thread's windows keep answering while a
 * test waits.
 */
#include "tests/windows/win_test_support.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vel::wintest {
namespace {

constexpr auto kPollSlice = std::chrono::milliseconds(10);

// Quoted so that the C runtime's parsing gives the argument back: the
// backslashes before a quote (or before the closing quote) are doubled.
std::wstring QuotedArgument(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
    } else {
      if (c == L'"') quoted.append(backslashes + 1, L'\\');
      backslashes = 0;
    }
    quoted += c;
  }
  quoted.append(backslashes, L'\\');
  return quoted + L"\"";
}

}  // namespace

fs::path Utf8Path(std::string_view utf8) {
  // Going through u8string makes the bytes read as UTF-8, not in the ANSI code page that a narrow
  // string would use on Windows.
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::wstring Wide(std::string_view utf8) { return Utf8Path(utf8).wstring(); }

std::string Narrow(std::wstring_view wide) { return Utf8Of(fs::path(std::wstring(wide))); }

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + Utf8Of(path));
}

std::optional<std::string> ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  // Only a failed open gives nullopt; an empty file gives an empty string.
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

ScratchFolder::ScratchFolder(std::string_view nameSuffix) {
  // The process id separates test processes and the atomic counter separates folders within one
  // process, e.g. vel-test-4120-0, then vel-test-4120-1, each followed by the suffix.
  static std::atomic<unsigned> counter{0};
  const std::string name = "vel-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(counter++) + std::string(nameSuffix);
  path_ = fs::temp_directory_path() / Utf8Path(name);
  fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  // The error_code form keeps the destructor from throwing; anything it cannot remove stays
  // behind.
  fs::remove_all(path_, error);
}

void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    PumpMessages();
    if (condition()) return true;
    // One more check after the deadline counts a change made during the last sleep; with a zero
    // limit the condition is checked twice.
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(kPollSlice.count()),
                              QS_ALLINPUT);
  }
}

ChildProcess::ChildProcess(const fs::path& program, const std::vector<std::string>& arguments) {
  std::wstring commandLine = QuotedArgument(program.wstring());
  for (const std::string& argument : arguments)
    commandLine += L" " + QuotedArgument(Wide(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into the command line, hence the mutable buffer; on failure process_
  // stays null, so Started and Wait give false and ExitCode gives STILL_ACTIVE.
  if (!CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &started)) {
    return;
  }
  CloseHandle(started.hThread);
  process_ = started.hProcess;
  id_ = started.dwProcessId;
}

ChildProcess::~ChildProcess() {
  if (process_ == nullptr) return;
  // Only a child still running is terminated, with exit code 1, and then waited for up to 10
  // seconds.
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 10000);
  }
  CloseHandle(process_);
}

bool ChildProcess::Wait(std::chrono::milliseconds limit,
                        const std::function<void()>& whileWaiting) {
  if (process_ == nullptr) return false;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    PumpMessages();
    if (whileWaiting) whileWaiting();
    if (WaitForSingleObject(process_, 0) == WAIT_OBJECT_0) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    MsgWaitForMultipleObjects(1, &process_, FALSE, static_cast<DWORD>(kPollSlice.count()),
                              QS_ALLINPUT);
  }
}

DWORD ChildProcess::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (process_ != nullptr) GetExitCodeProcess(process_, &code);
  return code;
}

}  // namespace vel::wintest
