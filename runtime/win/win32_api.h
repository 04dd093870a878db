// <windows.h> for the runtime's Windows files and the Windows tests, without
// the macros that would rename members of vel::Runtime (MessageBox would
// become MessageBoxA, FindWindow FindWindowA, ...). Call such a function by
// its full name, with A or W.
#pragma once

#include <windows.h>

#undef DeleteFile
#undef FindWindow
#undef MessageBox
#undef MoveFile
#undef RegisterWindowMessage
