// The hand-off transport on Windows: registered window messages, a window
// procedure put in front of a window's own, and another process's memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/runtime_services.h"

namespace vel::win {

// RegisterWindowMessageA on the name's GBK bytes, so that a sender that
// registers the same GBK name gets the same message on any system (the
// system ignores letter case). 0 for an empty name, a name that GBK cannot
// hold, or when the system refuses.
std::uint32_t RegisterHandoffMessage(const std::string& utf8Name);

// Puts a procedure in front of the window's own (SetWindowLongPtrA with
// GWLP_WNDPROC): it sees every message first, then the message goes on,
// unchanged, to the previous procedure through CallWindowProcA, whose result
// stands. The message parameters reach the procedure zero-extended to 64
// bits. It stays until the window is destroyed. False for a window that is
// not there, is already subclassed this way, or belongs to another process.
bool SubclassHandoffWindow(std::uint64_t windowHandle, WindowProcedure procedure);

// Reads and writes another process's memory (OpenProcess with only the
// rights that takes, ReadProcessMemory, WriteProcessMemory; CloseHandle when
// released). Nothing when the process cannot be opened.
std::unique_ptr<ProcessMemory> OpenProcessMemory(std::int64_t processId);

}  // namespace vel::win
