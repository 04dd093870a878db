// Turning the program's own paths into native ones.
//
// Program code builds paths the Windows way: "\" and "/" both separate, and a
// drive letter "X:" at the start stands for a drive. On this platform a drive
// is a directory: the one named by the environment variable VEL_DRIVE_X (the
// letter in upper case), else $XDG_DATA_HOME/vel/drive_x, else
// $HOME/.local/share/vel/drive_x. The directory is created when a path first
// uses it.
#pragma once

#include <string>
#include <string_view>

namespace vel::paths {

// "D:\外挂\Q2" with VEL_DRIVE_D=/tmp/d gives "/tmp/d/外挂/Q2"; "D:" and "D:\"
// give the drive's directory. Every "\" becomes "/" and repeated separators
// collapse into one; ".." is left for the caller to judge.
std::string ToNative(std::string_view programPath);

// The directory that stands for drive letter (either case), created if missing.
std::string DriveDirectory(char letter);

// The same directory without creating it: empty when it does not exist.
std::string ExistingDriveDirectory(char letter);

}  // namespace vel::paths
