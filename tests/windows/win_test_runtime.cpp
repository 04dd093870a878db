/*
 * Connects the fake runtime to real Win32 objects for the Windows tests. WinTestRuntime sends
 * registry writes, registered messages, subclassing, process memory and program starts to the
 * handoff and win modules; OpenProcess and StartProgram first append their argument to the fake's
 * lists, so a test can check both the request and its real effect. NativeWindow creates a real
 * window whose procedure finds its object through GWLP_USERDATA and records registered messages,
 * which arrive only while this thread pumps messages.
 */
#include "tests/windows/win_test_runtime.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/handoff/handoff_transport.h"
#include "runtime/win/process_start_win.h"
#include "runtime/core/registry_store.h"
#include "tests/windows/win_test_support.h"

namespace vel::wintest {
namespace {

constexpr const wchar_t* kWindowClass = L"VelNativeTestWindow";
// Registered window messages are handed out from 0xC000 up to 0xFFFF, so this range separates them
// from system messages.
constexpr UINT kFirstRegisteredMessage = 0xC000;

void RegisterWindowClass(WNDPROC procedure) {
  // The static runs its lambda once per process, so the first caller's procedure is the one used,
  // and a failed registration throws on every later call too.
  static const bool registered = [procedure] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  if (!registered) throw std::runtime_error("cannot register the test window class");
}

}  // namespace

bool WinTestRuntime::WriteRegistryString(const std::string& root, const std::string& key,
                                         const std::string& valueName, const std::string& value) {
  // The fake's record is kept whatever happens; the result reports only the real write to
  // root\key.
  FakeRuntime::WriteRegistryString(root, key, valueName, value);
  return registry::WriteValue(root + "\\" + key, valueName, value);
}

std::uint32_t WinTestRuntime::RegisterWindowMessage(const std::string& name) {
  return handoff::RegisterHandoffMessage(name);
}

bool WinTestRuntime::SubclassWindow(Window& window, WindowProcedure procedure) {
  return handoff::SubclassHandoffWindow(window.NativeHandle(), std::move(procedure));
}

std::unique_ptr<ProcessMemory> WinTestRuntime::OpenProcess(std::int64_t processId) {
  openedProcesses.push_back(processId);
  return handoff::OpenProcessMemory(processId);
}

bool WinTestRuntime::StartProgram(const std::string& path) {
  startAttempts.push_back(path);
  return win::StartDetachedProgram(path);
}

NativeWindow::NativeWindow(const std::string& title) {
  RegisterWindowClass(&NativeWindow::Procedure);
  // Passing this as the creation parameter lets Procedure store it at WM_NCCREATE; without
  // WS_VISIBLE the window stays hidden.
  window_ =
      CreateWindowExW(0, kWindowClass, Wide(title).c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) throw std::runtime_error("cannot create a window");
}

NativeWindow::~NativeWindow() { DestroyWindow(window_); }

LRESULT CALLBACK NativeWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  // Messages that come before WM_NCCREATE find no pointer and are not recorded.
  auto* self = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && message >= kFirstRegisteredMessage && message <= 0xFFFF) {
    self->messages_.push_back({message, wParam, lParam});
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int NativeWindow::CountOf(UINT message) const {
  return static_cast<int>(
      std::count_if(messages_.begin(), messages_.end(),
                    [message](const Message& m) { return m.message == message; }));
}

std::string NativeWindow::Title() const {
  wchar_t title[512] = {};
  // Titles longer than 511 characters come back cut short.
  GetWindowTextW(window_, title, 512);
  return Narrow(title);
}

void NativeWindow::SetTitle(const std::string& title) {
  SetWindowTextW(window_, Wide(title).c_str());
}

int NativeWindow::ClientWidth() const {
  RECT area{};
  GetClientRect(window_, &area);
  return area.right - area.left;
}

int NativeWindow::ClientHeight() const {
  RECT area{};
  GetClientRect(window_, &area);
  return area.bottom - area.top;
}

std::uint64_t NativeWindow::NativeHandle() const {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window_));
}

}  // namespace vel::wintest
