// The hand-off transport on Linux with X11: registered messages are X atoms,
// a hand-off message is a ClientMessage event of such a type, and another
// process's memory is reached with process_vm_readv / process_vm_writev.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/runtime_services.h"

namespace vel::qt {

// The atom named by the GBK bytes of the name with ASCII letters lower-cased,
// so that names differing only in letter case share it. 0 for an empty name,
// without an X display, or when the server refuses.
std::uint32_t RegisterHandoffMessage(const std::string& utf8Name);

// Lets procedure see each ClientMessage (format 32) of a registered type that
// reaches the window's X window, before Qt does; Qt then handles the event as
// it would have anyway. The message parameters are data.l[0] | data.l[3] << 32
// and data.l[1] | data.l[2] << 32. The procedure stays installed for the
// life of the widget. False without an X display.
bool SubclassHandoffWindow(QWidget& window, WindowProcedure procedure);

// Nothing when no process of that id exists.
std::unique_ptr<ProcessMemory> OpenProcessMemory(std::int64_t processId);

}  // namespace vel::qt
