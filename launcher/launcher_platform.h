// The operating-system calls of the launcher, one implementation per
// platform (launcher_platform_linux.cpp, launcher_platform_win.cpp).
#pragma once

#include <optional>
#include <string>

namespace vel::launcher {

using LibraryHandle = void*;

// The folder of the running program, ending with a separator; "" when the
// program's own path cannot be found.
std::string ProgramFolder();

// The separator appended to a folder that lacks one.
char PathSeparator();

// nullptr when the library does not load.
LibraryHandle OpenLibrary(const std::string& path);
// nullptr when the library does not export the function.
void* FindFunction(LibraryHandle library, const char* name);
void CloseLibrary(LibraryHandle library);

// A string value of a key below HKEY_CURRENT_USER; nullopt when the key or
// the value is missing.
std::optional<std::string> ReadUserRegistryValue(const std::string& subKey,
                                                 const std::string& valueName);

// Tells the user that the program cannot start.
void ReportFailure(const std::string& caption, const std::string& text);

}  // namespace vel::launcher
