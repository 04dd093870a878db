// The whole face of the vel runtime as program code sees it.
//
// Program code (browser/, plugins/, updater/, friends/, handoff/, tools/)
// includes this header and the standard library, nothing else. The runtime
// library corert.fnr implements it on Qt; tests/support implements it in
// memory. Text is UTF-8 everywhere here; GBK exists only where bytes leave or
// enter the program, and the runtime converts there.
//
// Paths handed to the runtime are the program's own: the program directory
// (no trailing separator) plus a literal, "\" and "/" both separate, and a
// drive letter "X:" stands for the directory of that drive.
//
// The interface itself is in api/: forms.h (windows as data), controls.h,
// window.h, services.h (the Runtime class) and program_image.h (what a
// launcher hands to the runtime).
//
// The interface is a binary contract between files that ship apart: the
// updater replaces the program and keeps the runtime library, so a program
// may meet an older or a newer runtime. The interface therefore only grows,
// and only at its ends: a new virtual function goes after the last one of
// its class, a new field after the last one of a struct handed across, a new
// enumerator after the last one of its enum. Nothing is ever reordered,
// removed, retyped or given a new meaning. Whatever is appended raises
// kRuntimeInterfaceVersion (program_image.h) by one; a program image carries
// the version it was built against, and a runtime refuses an image that
// needs a newer version than its own.
#pragma once

#include "runtime/api/controls.h"
#include "runtime/api/forms.h"
#include "runtime/api/program_image.h"
#include "runtime/api/services.h"
#include "runtime/api/window.h"
