// The runtime's writers as the interruption tests drive them: each replaces
// an old state of a scratch folder with a new one, and each has what the next
// run does first.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace vel::interruptions {

// Every file below a folder with its bytes; a folder appears as "name/" → "".
using FolderState = std::map<std::string, std::string>;
FolderState StateOf(const std::string& folder);

struct Writer {
  std::string name;
  // Puts the old state in the folder, then gives the old and the new state.
  std::function<void(const std::string& folder)> prepare;
  // Replaces the old state with the new one; run in the child that is killed.
  std::function<bool(const std::string& folder)> write;
  // What the next run of the same writer does before anything else.
  std::function<void(const std::string& folder)> nextRun;
  // The moment the writer is most exposed: the parent kills as soon as it
  // holds (nothing: only random moments). For unpacking: the placement is
  // decided (its journal is in place) and not yet done.
  std::function<bool(const std::string& folder)> worstMoment;
  FolderState oldState, newState;
};

// The atomic file (the friend directory's table, the server file), a
// download into place, the program exchange of the updater, an archive
// unpacked onto a drive holding an earlier version.
Writer AtomicFileWriter();
Writer DownloadWriter();
Writer ExchangeWriter();
Writer UnpackWriter();

// An archive that replaces "folder/plugin" with bytes of `size`, for the
// full-disk cases.
std::string BigArchive(std::size_t size);

}  // namespace vel::interruptions
