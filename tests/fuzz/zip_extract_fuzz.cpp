// ZIP planning and extraction; the input is the archive. It is unpacked
// into a target folder that already holds a file and a folder. Promises: a
// refused archive leaves the target exactly as it was and writes nothing
// anywhere; an accepted one writes only inside the target, leaves no
// staging folder and no symbolic link, and every file of its plan is there
// with its declared size.
#include <stdlib.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "runtime/zip/zip_extract.h"
#include "runtime/zip/zip_plan.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/iconv_gbk.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own for the process's runs, removed at its end.
struct ScratchFolder {
  ScratchFolder() {
    char pattern[] = "/tmp/vel-fuzz-zip-XXXXXX";
    const char* made = mkdtemp(pattern);
    FUZZ_PROMISE(made != nullptr);
    path = made;
  }
  ~ScratchFolder() { fs::remove_all(path); }
  fs::path path;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every entry below folder by its relative path: a file's bytes, "<dir>",
// or "<link>" for anything else.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string path = fs::relative(entry.path(), folder).string();
    if (entry.is_symlink()) tree[path] = "<link>";
    else if (entry.is_directory()) tree[path] = "<dir>";
    else tree[path] = ReadFile(entry.path());
  }
  return tree;
}

std::string Decode(std::string_view gbk) { return vel::IconvFromGbk(gbk); }

vel::zip::Plan PlanOf(const fs::path& archivePath, const fs::path& target) {
  int error = 0;
  zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) return {};
  vel::zip::Plan plan = vel::zip::PlanExtraction(archive, target.string(), Decode);
  zip_discard(archive);
  return plan;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFolder folder;
  const fs::path& scratch = folder.path;
  for (const auto& entry : fs::directory_iterator(scratch)) fs::remove_all(entry.path());
  const fs::path archive = scratch / "input.zip";
  const fs::path target = scratch / "drive" / "target";
  fs::create_directories(target / "folder");
  std::ofstream(target / "existing.txt") << "old";
  std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                 static_cast<std::streamsize>(size));
  const std::map<std::string, std::string> before = Tree(scratch);
  const vel::zip::Plan plan = PlanOf(archive, target);

  const vel::zip::ExtractResult result = vel::zip::ExtractArchive(archive, target, Decode);
  FUZZ_PROMISE(result.ok == result.refusal.empty());
  if (!result.ok) {
    FUZZ_PROMISE(Tree(scratch) == before);
    return 0;
  }
  FUZZ_PROMISE(plan.refusal.empty());
  for (const auto& [path, contents] : Tree(scratch)) {
    const bool inside = path.starts_with("drive/target/") && path.find("/.vel-unpack-") == std::string::npos;
    FUZZ_PROMISE(inside || before.count(path) == 1);
    FUZZ_PROMISE(contents != "<link>");
  }
  for (const vel::zip::PlannedEntry& entry : plan.files) {
    const fs::path file = target / entry.path;
    FUZZ_PROMISE(fs::is_regular_file(fs::symlink_status(file)));
    FUZZ_PROMISE(fs::file_size(file) == entry.size);
  }
  return 0;
}
