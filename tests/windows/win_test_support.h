// What the Windows tests share: UTF-8 paths, scratch folders, whole files,
// and child processes waited for with a bound while this thread's window
// messages keep flowing.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/win/win32_api.h"

namespace vel::wintest {

namespace fs = std::filesystem;

fs::path Utf8Path(std::string_view utf8);
std::string Utf8Of(const fs::path& path);
// UTF-8 as UTF-16 and back, for the wide functions.
std::wstring Wide(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

void WriteBytes(const fs::path& path, std::string_view bytes);
std::optional<std::string> ReadBytes(const fs::path& path);

// A fresh folder below the user's temporary folder, removed with all it
// holds when the object goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view nameSuffix = "");
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();
  const fs::path& Path() const { return path_; }
  fs::path operator/(std::string_view utf8) const { return path_ / Utf8Path(utf8); }

 private:
  fs::path path_;
};

// Handles the window messages waiting for this thread (sent and posted).
void PumpMessages();

// Calls `condition` while pumping this thread's messages until it is true
// or the time is up; gives its last answer.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// A program started with arguments (each quoted for the command line),
// ended by the test: a child still running when the object goes is
// terminated and waited for.
class ChildProcess {
 public:
  ChildProcess(const fs::path& program, const std::vector<std::string>& arguments);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  bool Started() const { return process_ != nullptr; }
  DWORD Id() const { return id_; }
  // Waits for the end while pumping this thread's messages and calling
  // `whileWaiting` now and then; false when the time ran out.
  bool Wait(std::chrono::milliseconds limit, const std::function<void()>& whileWaiting = {});
  // The exit code once ended.
  DWORD ExitCode() const;

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

}  // namespace vel::wintest
