// The process's limit of open files, which bounds how many connections the
// site holds at once.
#pragma once

namespace velsite {

// Raises the soft limit of open files to the hard limit; gives the limit now
// in force (unchanged when it cannot be raised).
long RaiseOpenFileLimit();

}  // namespace velsite
