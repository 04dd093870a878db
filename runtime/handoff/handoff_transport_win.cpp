/*
 * Implements the same hand-off transport with Win32 window messages. RegisterHandoffMessage
 * converts the name to GBK and registers it as a window message. SubclassHandoffWindow swaps the
 * window procedure of a window of this process for HandoffWindowProcedure. That procedure finds
 * the window in a shared table, gives every message first to the registered procedure and then to
 * the previous one, and drops the entry at WM_NCDESTROY. The receiving variant only wraps receive
 * and deliver into one procedure. OpenProcessMemory opens a handle for ReadProcessMemory and
 * WriteProcessMemory.
 */
#include "runtime/handoff/handoff_transport.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

#include "runtime/win/ansi_text_win.h"
#include "runtime/win/win32_api.h"

namespace vel::handoff {

using namespace vel::win;
namespace {

struct Subclass {
  // The procedure that every message is chained to after the hand-off procedure.
  WNDPROC previous = nullptr;
  WindowProcedure procedure;
};

// The subclassed windows of this process. Entries are shared so that a
// message in progress keeps its entry while a nested one ends the window.
class SubclassTable {
 public:
  // Returns a copy of the shared pointer, so the caller keeps the entry alive even if it is
  // removed meanwhile.
  std::shared_ptr<Subclass> Find(HWND window) {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(window);
    return found == entries_.end() ? nullptr : found->second;
  }
  bool Add(HWND window, std::shared_ptr<Subclass> subclass) {
    std::lock_guard lock(mutex_);
    // emplace fails for a window that is already present, and then this returns false.
    return entries_.emplace(window, std::move(subclass)).second;
  }
  void Remove(HWND window) {
    std::lock_guard lock(mutex_);
    entries_.erase(window);
  }

 private:
  std::mutex mutex_;
  std::map<HWND, std::shared_ptr<Subclass>> entries_;
};

SubclassTable& Subclasses() {
  static SubclassTable table;
  return table;
}

LRESULT CALLBACK HandoffWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Holding this copy keeps the subclass alive through a nested WM_NCDESTROY that removes the
  // entry.
  const std::shared_ptr<Subclass> subclass = Subclasses().Find(window);
  if (subclass == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  // The lParam goes through uintptr_t so it is zero-extended: on a 32-bit build, -1 becomes
  // 0xFFFFFFFF, not 0xFFFFFFFFFFFFFFFF.
  subclass->procedure(message, static_cast<std::uint64_t>(wParam),
                      static_cast<std::uint64_t>(static_cast<std::uintptr_t>(lParam)));
  const LRESULT result = CallWindowProcA(subclass->previous, window, message, wParam, lParam);
  // WM_NCDESTROY is the last message a window receives, so the entry is dropped only after it has
  // been chained on.
  if (message == WM_NCDESTROY) Subclasses().Remove(window);
  return result;
}

class OpenedProcess : public ProcessMemory {
 public:
  explicit OpenedProcess(HANDLE process) : process_(process) {}
  OpenedProcess(const OpenedProcess&) = delete;
  OpenedProcess& operator=(const OpenedProcess&) = delete;
  // Copying is deleted so the handle is closed only once.
  ~OpenedProcess() override { CloseHandle(process_); }

  std::optional<std::string> Read(std::uint64_t address, std::size_t size) override {
    std::string bytes(size, '\0');
    if (size == 0) return bytes;
    const auto at = Address(address);
    SIZE_T done = 0;
    // A partial read counts as failure.
    if (!at || !ReadProcessMemory(process_, *at, bytes.data(), size, &done) || done != size) {
      return std::nullopt;
    }
    return bytes;
  }

  bool Write(std::uint64_t address, const std::string& bytes) override {
    if (bytes.empty()) return true;
    const auto at = Address(address);
    SIZE_T done = 0;
    return at && WriteProcessMemory(process_, *at, bytes.data(), bytes.size(), &done) &&
           done == bytes.size();
  }

 private:
  // Nothing for an address beyond what a pointer of this process holds.
  static std::optional<void*> Address(std::uint64_t address) {
    const auto pointer = static_cast<std::uintptr_t>(address);
    // On a 32-bit build, 0x100000000 truncates to 0 and no longer equals the input, so it is
    // refused.
    if (static_cast<std::uint64_t>(pointer) != address) return std::nullopt;
    return reinterpret_cast<void*>(pointer);
  }

  HANDLE process_;
};

}  // namespace

std::uint32_t RegisterHandoffMessage(const std::string& utf8Name) {
  const std::optional<std::string> name = Utf8ToCodePage(utf8Name, kGbkCodePage);
  // An embedded NUL would cut c_str short and register a different name.
  if (!name || name->empty() || name->find('\0') != std::string::npos) return 0;
  // Returns 0 on failure, the same convention as the X11 version.
  return RegisterWindowMessageA(name->c_str());
}

bool SubclassHandoffWindow(std::uint64_t windowHandle, WindowProcedure procedure) {
  const auto window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(windowHandle));
  DWORD owner = 0;
  // Refuses windows of other processes and windows that are already subclassed.
  if (!procedure || !IsWindow(window) || GetWindowThreadProcessId(window, &owner) == 0 ||
      owner != GetCurrentProcessId() || Subclasses().Find(window) != nullptr) {
    return false;
  }
  auto subclass = std::make_shared<Subclass>();
  subclass->procedure = std::move(procedure);
  // Clearing the last error here and before SetWindowLongPtrA lets a zero result be told apart
  // from a real failure.
  SetLastError(0);
  subclass->previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
  // The entry is added before the swap, so a message that arrives right after the swap finds it.
  if (subclass->previous == nullptr || !Subclasses().Add(window, subclass)) return false;
  SetLastError(0);
  const LONG_PTR replaced =
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HandoffWindowProcedure));
  // A zero return is a failure only when the last error is also set.
  if (replaced == 0 && GetLastError() != 0) {
    Subclasses().Remove(window);
    return false;
  }
  // Chains to what the swap actually replaced, in case the procedure changed after the read.
  subclass->previous = reinterpret_cast<WNDPROC>(replaced);
  return true;
}

bool SubclassHandoffWindowReceiving(std::uint64_t windowHandle, ReceivingProcedure receive,
                                    DeliveringProcedure deliver) {
  if (!receive || !deliver) return false;
  return SubclassHandoffWindow(windowHandle,
                               ReceiveThenDeliver(std::move(receive), std::move(deliver)));
}

std::unique_ptr<ProcessMemory> OpenProcessMemory(std::int64_t processId) {
  // Process ids are DWORDs.
  if (processId <= 0 || processId > static_cast<std::int64_t>(UINT32_MAX)) return nullptr;
  // These are the rights that ReadProcessMemory and WriteProcessMemory need.
  const HANDLE process = OpenProcess(PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_VM_OPERATION,
                                     FALSE, static_cast<DWORD>(processId));
  if (process == nullptr) return nullptr;
  return std::make_unique<OpenedProcess>(process);
}

}  // namespace vel::handoff
