/*
 * Decides, before anything is written, whether a whole ZIP archive may be unpacked below a target.
 * Each entry's name is decoded, normalised into a relative path and checked for Unix type, size,
 * encryption and compression. A running Planning state catches duplicates, the size total and
 * file-versus-folder clashes across entries, and the target is then checked against the folders
 * and files the archive needs. The first refusal ends planning and leaves the plan with no files.
 */
#include "runtime/zip/zip_plan.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <set>


namespace vel::zip {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxNameBytes = 255;
constexpr std::size_t kMaxPathBytes = 4000;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct EntryKind {
  bool directory = false;
  int mode = -1;
  std::string refusal;
};

// The file type and permission bits that Unix archivers store with an entry.
EntryKind KindOf(zip_t* archive, std::uint64_t index, bool namedAsDirectory) {
  EntryKind kind;
  kind.directory = namedAsDirectory;
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
    kind.refusal = "unreadable attributes";
    return kind;
  }
  if (system != ZIP_OPSYS_UNIX) return kind;
  // Unix archivers keep st_mode in the upper 16 bits of the external attributes; a type of zero is
  // taken as a plain file.
  const auto unixMode = static_cast<mode_t>(attributes >> 16);
  const mode_t type = unixMode & S_IFMT;
  if (type == S_IFLNK) {
    kind.refusal = "symbolic link";
  } else if (type == S_IFDIR) {
    kind.directory = true;
  } else if (type != 0 && type != S_IFREG) {
    kind.refusal = "special file";
  }
  // Permission bits of zero leave mode at -1, so the file gets a new file's default mode instead
  // of no access.
  if ((unixMode & 0777) != 0) kind.mode = static_cast<int>(unixMode & 0777);
  return kind;
}

std::string EntryRefusal(const zip_stat_t& stat, bool directory) {
  if ((stat.valid & ZIP_STAT_SIZE) == 0) return "no size";
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
    return "encrypted";
  }
  // Folders carry no content, so their compression method is not checked.
  if (!directory && (stat.valid & ZIP_STAT_COMP_METHOD) != 0 &&
      zip_compression_method_supported(stat.comp_method, 0) == 0) {
    return "unsupported compression";
  }
  return {};
}

void AddParents(const std::string& path, std::set<std::string>& directories) {
  // For "a/b/c.txt" this adds "a" and "a/b"; the std::set keeps them sorted, so a parent comes
  // before its children.
  for (std::size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    directories.insert(path.substr(0, slash));
  }
}

// What already stands in the target must take the archive's files and folders.
std::string TargetRefusal(const fs::path& target, const std::set<std::string>& directories,
                          const std::set<std::string>& files) {
  std::error_code error;
  for (const std::string& directory : directories) {
    // fs::status follows symbolic links, so a link to a folder counts as a folder here; a missing
    // path reports not_found and passes.
    const fs::file_status status = fs::status(target / directory, error);
    if (fs::exists(status) && !fs::is_directory(status)) {
      return "a file stands where a folder goes: " + directory;
    }
  }
  for (const std::string& file : files) {
    if (fs::is_directory(target / file, error)) return "a folder stands where a file goes: " + file;
  }
  return {};
}

struct Planning {
  NameDecoder fromGbk = nullptr;
  Plan plan;
  // paths holds every normalised entry path, folders included, to find duplicates; files and
  // directories feed the clash checks.
  std::set<std::string> paths, files, directories;
  std::uint64_t total = 0;
};

std::string PlanEntry(zip_t* archive, std::uint64_t index, Planning& planning) {
  const std::string name = EntryName(archive, index, planning.fromGbk);
  bool namedAsDirectory = false;
  const std::optional<std::string> path = SafeRelativePath(name, namedAsDirectory);
  if (!path) return "unsafe path: " + name;
  const EntryKind kind = KindOf(archive, index, namedAsDirectory);
  if (!kind.refusal.empty()) return kind.refusal + ": " + name;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0) return "unreadable entry: " + name;
  if (std::string refusal = EntryRefusal(stat, kind.directory); !refusal.empty()) {
    return refusal + ": " + name;
  }
  // Testing the size alone first keeps the sum from overflowing: the total never exceeds 4 GiB
  // before the addition, so adding at most 4 GiB stays far below the 64-bit limit.
  if (stat.size > kMaxTotalSize || (planning.total += stat.size) > kMaxTotalSize) {
    return "more than 4 GiB in all";
  }
  // Duplicates are found after normalising, so "a\b" and "a/./b" collide as "a/b".
  if (!planning.paths.insert(*path).second) return "duplicate name: " + name;
  // A name such as "./" normalises to nothing: as a folder it is skipped without refusal, as a
  // file it refuses the archive.
  if (path->empty()) return kind.directory ? "" : "file without a name";
  AddParents(*path, planning.directories);
  if (kind.directory) {
    planning.directories.insert(*path);
  } else {
    planning.files.insert(*path);
    planning.plan.files.push_back({index, *path, stat.size, kind.mode});
  }
  return {};
}

}  // namespace

std::string EntryName(zip_t* archive, std::uint64_t index, NameDecoder fromGbk) {
  const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
  const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
  if (raw == nullptr || strict == nullptr) return {};
  // The strict reading differs from the raw bytes exactly when the name is
  // not marked as UTF-8 (by its flag or its Unicode path field) and is not
  // plain ASCII: then the bytes are GBK.
  if (std::strcmp(raw, strict) == 0) return raw;
  return fromGbk(raw);
}

std::optional<std::string> SafeRelativePath(const std::string& name, bool& directory) {
  directory = !name.empty() && IsSeparator(name.back());
  if (name.empty() || IsSeparator(name.front())) return std::nullopt;
  if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':') return std::nullopt;
  std::string path;
  std::size_t begin = 0;
  // The <= lets the last step be read when the name does not end in a separator. After a trailing
  // separator that step is empty and skipped, as are the empty steps of "a//b". For example,
  // "a\.\b/" gives "a/b" with directory set to true.
  while (begin <= name.size()) {
    std::size_t end = begin;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    const std::string step = name.substr(begin, end - begin);
    begin = end + 1;
    if (step.empty() || step == ".") continue;
    if (step == ".." || step.size() > kMaxNameBytes) return std::nullopt;
    if (!path.empty()) path.push_back('/');
    path += step;
  }
  if (path.size() > kMaxPathBytes) return std::nullopt;
  return path;
}

Plan PlanExtraction(zip_t* archive, const std::string& targetDirectory, NameDecoder fromGbk) {
  Planning planning;
  planning.fromGbk = fromGbk;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count && planning.plan.refusal.empty(); ++i) {
    planning.plan.refusal = PlanEntry(archive, static_cast<std::uint64_t>(i), planning);
  }
  Plan& plan = planning.plan;
  for (const std::string& file : planning.files) {
    // Catches a file entry "a" next to an entry "a/b", which makes "a" a folder too.
    if (plan.refusal.empty() && planning.directories.count(file) != 0) {
      plan.refusal = "a file and a folder of one name: " + file;
    }
  }
  if (plan.refusal.empty()) {
    plan.refusal = TargetRefusal(targetDirectory, planning.directories, planning.files);
  }
  if (plan.refusal.empty()) {
    plan.directories.assign(planning.directories.begin(), planning.directories.end());
  } else {
    // Cleared so that a refused plan has nothing to unpack; directories are filled only when the
    // plan stands.
    plan.files.clear();
  }
  return plan;
}

}  // namespace vel::zip
