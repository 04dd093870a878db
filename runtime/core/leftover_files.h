// Temporary files that a write in progress owns, told apart from the ones a
// killed run left behind.
//
// The writer holds an advisory lock (flock) on its temporary file from the
// moment it exists until it is renamed or removed; the lock ends with the
// process, however it ends. A later run sweeps the names it made itself,
// skipping every file that a live writer still holds. POSIX only.
#pragma once

#include <cstddef>
#include <string>

namespace vel::files {

// Locks the freshly created file `fd` at `path` for its writer. False when
// `path` no longer names that file (a sweep took it between creation and
// lock); the caller then closes it and makes another.
bool ClaimTemporary(int fd, const std::string& path);

// Removes the files in `directory` named `prefix` followed by exactly
// `randomLength` ASCII letters and digits that no process holds locked.
// Folders, links and every other name are left alone.
void RemoveLeftovers(const std::string& directory, const std::string& prefix,
                     std::size_t randomLength);

// Whether `name` is `prefix` followed by exactly `randomLength` ASCII letters
// and digits.
bool IsTemporaryName(const std::string& name, const std::string& prefix,
                     std::size_t randomLength);

}  // namespace vel::files
