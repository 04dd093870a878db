/*
 * Keeps an in-memory file system for tests: a sorted map from normalised path to bytes, plus sets
 * of explicit directories, read-only marks and executable files. Every public call normalises its
 * path first, so backslashes count as slashes and repeated separators collapse. A directory also
 * exists implicitly when any file lies below it. A read-only mark covers the path and everything
 * beneath it.
 */
#include "tests/support/fake_file_system.h"

#include <utility>

namespace vel {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// "a/b/c" gives "a", "a/b" and "a/b/c".
std::vector<std::string> PathAndParents(const std::string& normalised) {
  std::vector<std::string> paths;
  // Starts at 1 so a leading slash gives no empty prefix: "/a/b" gives "/a" and "/a/b".
  for (std::size_t i = 1; i < normalised.size(); ++i) {
    if (normalised[i] == '/') paths.push_back(normalised.substr(0, i));
  }
  paths.push_back(normalised);
  return paths;
}

}  // namespace

std::string NormalizeFakePath(std::string_view path) {
  std::string normalised;
  for (char c : path) {
    // Both separators become '/', and a run of them collapses to one, so "a//b" and "a/\b" both
    // become "a/b".
    if (!IsSeparator(c)) {
      normalised += c;
    } else if (normalised.empty() || normalised.back() != '/') {
      normalised += '/';
    }
  }
  // A trailing slash is dropped unless the path is just "/", which stays the root; an empty path
  // stays empty.
  if (normalised.size() > 1 && normalised.back() == '/') normalised.pop_back();
  return normalised;
}

std::optional<std::string> FakeFileSystem::Read(std::string_view path) const {
  auto found = files_.find(NormalizeFakePath(path));
  if (found == files_.end()) return std::nullopt;
  return found->second;
}

bool FakeFileSystem::Write(std::string_view path, std::string_view bytes) {
  std::string normalised = NormalizeFakePath(path);
  // The empty path, a read-only path and an existing directory are refused. A rewritten file loses
  // its executable mark.
  if (normalised.empty() || IsReadOnly(normalised) || IsDirectory(normalised)) return false;
  files_[normalised] = std::string(bytes);
  executable_.erase(normalised);
  return true;
}

bool FakeFileSystem::Delete(std::string_view path) {
  std::string normalised = NormalizeFakePath(path);
  if (IsReadOnly(normalised)) return false;
  executable_.erase(normalised);
  return files_.erase(normalised) == 1;
}

bool FakeFileSystem::Move(std::string_view from, std::string_view to) {
  std::string source = NormalizeFakePath(from);
  std::string target = NormalizeFakePath(to);
  if (!IsFile(source) || Exists(target) || target.empty()) return false;
  if (IsReadOnly(source) || IsReadOnly(target)) return false;
  // The target entry is filled before the source is erased, and the executable mark moves with the
  // bytes.
  files_[target] = std::move(files_[source]);
  files_.erase(source);
  if (executable_.erase(source) == 1) executable_.insert(target);
  return true;
}

bool FakeFileSystem::Exchange(std::string_view first, std::string_view second) {
  std::string a = NormalizeFakePath(first);
  std::string b = NormalizeFakePath(second);
  if (!IsFile(a) || !IsFile(b) || IsReadOnly(a) || IsReadOnly(b)) return false;
  std::swap(files_[a], files_[b]);
  const bool aRuns = executable_.count(a) == 1, bRuns = executable_.count(b) == 1;
  executable_.erase(a);
  executable_.erase(b);
  if (aRuns) executable_.insert(b);
  if (bRuns) executable_.insert(a);
  return true;
}

bool FakeFileSystem::SetExecutable(std::string_view path) {
  std::string normalised = NormalizeFakePath(path);
  if (!IsFile(normalised) || IsReadOnly(normalised)) return false;
  executable_.insert(normalised);
  return true;
}

bool FakeFileSystem::IsExecutable(std::string_view path) const {
  return executable_.count(NormalizeFakePath(path)) == 1;
}

bool FakeFileSystem::Exists(std::string_view path) const {
  std::string normalised = NormalizeFakePath(path);
  return IsFile(normalised) || IsDirectory(normalised);
}

bool FakeFileSystem::IsDirectory(std::string_view path) const {
  std::string normalised = NormalizeFakePath(path);
  return directories_.count(normalised) == 1 || HasFilesBelow(normalised);
}

bool FakeFileSystem::MakeDirectory(std::string_view path) {
  std::string normalised = NormalizeFakePath(path);
  if (normalised.empty()) return false;
  // Walks from the top ancestor down, and an ancestor that is a file stops it. A read-only mark
  // counts only for parts still to be created, and directories made before a failure stay.
  for (const std::string& directory : PathAndParents(normalised)) {
    if (IsFile(directory)) return false;
    if (IsDirectory(directory)) continue;
    if (IsReadOnly(directory)) return false;
    directories_.insert(directory);
  }
  return true;
}

void FakeFileSystem::SetReadOnly(std::string_view path, bool readOnly) {
  std::string normalised = NormalizeFakePath(path);
  if (readOnly) {
    readOnly_.insert(normalised);
  } else {
    readOnly_.erase(normalised);
  }
}

bool FakeFileSystem::IsReadOnly(std::string_view path) const {
  // A mark on any ancestor makes the path read-only: with "a" marked, "a/b/c" is read-only.
  for (const std::string& prefix : PathAndParents(NormalizeFakePath(path))) {
    if (readOnly_.count(prefix) == 1) return true;
  }
  return false;
}

std::vector<std::string> FakeFileSystem::Files() const {
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : files_) paths.push_back(path);
  return paths;
}

bool FakeFileSystem::IsFile(const std::string& normalised) const {
  return files_.count(normalised) == 1;
}

bool FakeFileSystem::HasFilesBelow(const std::string& normalised) const {
  if (normalised.empty()) return false;
  // The trailing slash keeps "a" from matching a file "ab/x"; the root already ends in one.
  std::string prefix = normalised == "/" ? normalised : normalised + "/";
  auto next = files_.lower_bound(prefix);
  // Keys with this prefix sort together in the map, so the first key at or after it decides.
  return next != files_.end() && next->first.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace vel
