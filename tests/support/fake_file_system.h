// An in-memory file system with the program's path rules: "\" and "/" both
// separate, repeated separators count as one, and a trailing separator is
// dropped, so "C:\vel\wg.ini" and "C:\vel/wg.ini" name one file. Names are
// case-sensitive, as on the platform the runtime runs on.
//
// Directories exist when they were made or when a file lies below them;
// writing a file needs no directory first. A path made read-only refuses
// writes, deletes and moves of itself and of everything below it.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

std::string NormalizeFakePath(std::string_view path);

class FakeFileSystem {
 public:
  std::optional<std::string> Read(std::string_view path) const;
  // Replaces the whole file; fails on a read-only path or a directory.
  bool Write(std::string_view path, std::string_view bytes);
  // Fails when there is no such file.
  bool Delete(std::string_view path);
  // Fails when the source is missing or the target exists, like a rename.
  bool Move(std::string_view from, std::string_view to);
  // Two files trade names, run marks included; fails when either is missing
  // or read-only.
  bool Exchange(std::string_view first, std::string_view second);
  // True for files and directories.
  bool Exists(std::string_view path) const;
  bool IsDirectory(std::string_view path) const;
  // Makes the directory and its parents; true when it exists afterwards.
  bool MakeDirectory(std::string_view path);

  // The run mark of a file: set by SetExecutable, kept by Move and Exchange,
  // gone when the file is written anew or deleted. Fails on a missing or
  // read-only file.
  bool SetExecutable(std::string_view path);
  bool IsExecutable(std::string_view path) const;

  void SetReadOnly(std::string_view path, bool readOnly = true);
  bool IsReadOnly(std::string_view path) const;
  // All files, by their normalised paths, sorted.
  std::vector<std::string> Files() const;

 private:
  bool IsFile(const std::string& normalised) const;
  bool HasFilesBelow(const std::string& normalised) const;

  std::map<std::string, std::string> files_;
  std::set<std::string> directories_;
  std::set<std::string> readOnly_;
  std::set<std::string> executable_;
};

}  // namespace vel
