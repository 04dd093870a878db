// Whole-file reads and atomic writes on Windows. Native paths are UTF-8 and
// reach the file system through the wide functions; "\" and "/" both
// separate. The temporary file is renamed over the target with
// MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH), which
// replaces the target in one step; the new file takes its security from its
// folder, as any new file there would.
#include <atomic>
#include <string>

#include "runtime/win/ansi_text_win.h"
#include "runtime/core/atomic_file.h"
#include "runtime/win/win32_api.h"

namespace vel::files {
namespace {

class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { Close(); }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  bool Close() {
    if (!Valid()) return true;
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

std::wstring DirectoryOf(const std::wstring& path) {
  const auto separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return L".";
  return path.substr(0, separator);
}

std::wstring BaseNameOf(const std::wstring& path) {
  const auto separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

// A name beside the target that no other writer uses at the same time.
std::wstring TemporaryNameFor(const std::wstring& target) {
  static std::atomic<unsigned> counter{0};
  return DirectoryOf(target) + L"\\." + BaseNameOf(target) + L".tmp-" +
         std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Writes the temporary file; true when its bytes are on disk and it is closed.
bool FillTemporary(const std::wstring& temporary, std::string_view bytes) {
  OwnedHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  const bool filled = WriteAll(file.Get(), bytes) && FlushFileBuffers(file.Get()) != 0;
  return file.Close() && filled;
}

}  // namespace

bool WriteAtomically(const std::string& nativePath, std::string_view bytes) {
  const std::optional<std::wstring> target = win::Utf8ToWide(nativePath);
  if (!target || target->empty()) return false;
  const std::wstring temporary = TemporaryNameFor(*target);
  if (!FillTemporary(temporary, bytes) ||
      !MoveFileExW(temporary.c_str(), target->c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> ReadWhole(const std::string& nativePath) {
  const std::optional<std::wstring> path = win::Utf8ToWide(nativePath);
  if (!path || path->empty()) return std::nullopt;
  OwnedHandle file(CreateFileW(path->c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return std::nullopt;
  std::string contents;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
    if (got == 0) return contents;
    contents.append(buffer, got);
  }
}

}  // namespace vel::files
