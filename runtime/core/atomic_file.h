// Whole-file reads and atomic whole-file writes on native paths (UTF-8 on
// Windows, atomic_file_win.cpp, where a new file's security comes from its
// folder rather than from permission bits).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vel::files {

// Replaces the file with `bytes` so that a reader sees either the old or the
// new contents, never a mix: the bytes go to a temporary file in the same
// directory, are flushed to disk, and the temporary is renamed over the
// target. A target that exists keeps its permission bits; a new file gets
// 0644. A symbolic link is written through to the file it names. On any
// failure the temporary is removed, the target is left as it was, and the
// result is false. Temporaries of the same target that killed runs left
// behind (".<name>.tmp-XXXXXX", held by no live writer) are removed first.
bool WriteAtomically(const std::string& nativePath, std::string_view bytes);

// Writes all of `bytes` to an open file descriptor, going on after
// interruptions; false on the first error. POSIX only.
bool WriteAll(int fd, std::string_view bytes);

// The whole contents of a file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadWhole(const std::string& nativePath);

}  // namespace vel::files
