// The fake runtime with the pieces that Windows provides for real: registry
// writes, registered window messages, subclassing a real window, another
// process's memory and program starts go to the runtime's Windows twins
// (vel_win_runtime); everything else stays in memory as in the fake.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/win/win32_api.h"
#include "tests/support/fake_runtime.h"

namespace vel::wintest {

class WinTestRuntime : public FakeRuntime {
 public:
  // Recorded as the fake records it, then written to the registry.
  bool WriteRegistryString(const std::string& root, const std::string& key,
                           const std::string& valueName, const std::string& value) override;
  std::uint32_t RegisterWindowMessage(const std::string& name) override;
  // The window's native handle is a real window of this process.
  bool SubclassWindow(Window& window, WindowProcedure procedure) override;
  std::unique_ptr<ProcessMemory> OpenProcess(std::int64_t processId) override;
  // The path is a native one.
  bool StartProgram(const std::string& path) override;
};

// A real, hidden top-level window as a vel::Window, with what its own window
// procedure saw of the registered messages (0xC000 and above).
class NativeWindow : public Window {
 public:
  struct Message {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
  };

  explicit NativeWindow(const std::string& title);
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;
  ~NativeWindow() override;

  HWND Handle() const { return window_; }
  const std::vector<Message>& RegisteredMessages() const { return messages_; }
  int CountOf(UINT message) const;

  std::string Name() const override { return "MainWindow"; }
  int Id() const override { return 1; }
  std::string Title() const override;
  void SetTitle(const std::string& title) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void Maximize() override {}
  void Resize(int, int) override {}
  void Close() override {}
  std::uint64_t NativeHandle() const override;
  Control* Find(const std::string&) override { return nullptr; }
  Control* Find(ControlRef) override { return nullptr; }
  ControlRef Clone(const std::string&) override { return {}; }
  void Destroy(ControlRef) override {}
  void PopupMenu(const std::string&) override {}

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  std::vector<Message> messages_;
};

}  // namespace vel::wintest
