// The process's limit of open files, which bounds how many connections the
// site holds at once.
#pragma once

namespace velsite {

// Raises the soft limit of open files to the hard limit; gives the limit now
// in force (unchanged when it cannot be raised).
long RaiseOpenFileLimit();

// How many connections the site holds at once under the limit now in force:
// the rest stays free for the listening sockets, the queue's database and the
// files being served.
long ConnectionCapacity();

}  // namespace velsite
