#include "tests/runtime/interruptions/interrupted_writers.h"

#include <filesystem>

#include "runtime/core/atomic_file.h"
#include "runtime/core/partial_file.h"
#include "runtime/core/program_file.h"
#include "runtime/zip/zip_extract.h"
#include "runtime/zip/zip_placement.h"
#include "tests/runtime/downloads/zip_writer.h"
#include "tests/support/temp_folder.h"

namespace vel::interruptions {
namespace {

namespace fs = std::filesystem;
using downloadtest::MakeZip;
using downloadtest::ZipEntrySpec;
using testing::WriteTestFile;

constexpr std::size_t kBigFile = std::size_t{1} << 20;  // long enough to be caught writing
constexpr int kExchanges = 2001;                        // odd: the names end traded

std::string Bytes(char c, std::size_t size) { return std::string(size, c); }

ZipEntrySpec Entry(std::string name, std::string data) {
  ZipEntrySpec entry;
  entry.name = std::move(name);
  entry.data = std::move(data);
  return entry;
}

void PrepareFiles(const std::string& folder, const FolderState& state) {
  for (const auto& [path, bytes] : state) {
    if (path.ends_with("/")) {
      fs::create_directories(folder + "/" + path);
    } else {
      WriteTestFile(folder + "/" + path, bytes);
    }
  }
}

bool AnyNameBelow(const std::string& folder, const std::function<bool(const std::string&)>& is) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (is(it->path().filename().string())) return true;
  }
  return false;
}

bool NameBelow(const std::string& folder, const std::string& name) {
  return AnyNameBelow(folder, [&](const std::string& found) { return found == name; });
}

bool PartOfNameBelow(const std::string& folder, const std::string& part) {
  return AnyNameBelow(folder, [&](const std::string& found) {
    return found.find(part) != std::string::npos;
  });
}

// The names the plug-in archive holds: many small files and a big one, in a
// folder the drive has and one it has not yet.
std::vector<ZipEntrySpec> PluginEntries(char version, bool withNewFolder) {
  std::vector<ZipEntrySpec> entries;
  for (int n = 0; n < 16; ++n) {
    entries.push_back(Entry("外挂/Q2/part" + std::to_string(n) + ".txt", Bytes(version, 4096)));
  }
  entries.push_back(Entry("外挂/Q2/bh.exe", Bytes(version, 1 << 20)));
  if (withNewFolder) entries.push_back(Entry("外挂/新/readme.txt", Bytes(version, 100)));
  return entries;
}

FolderState DriveState(const std::vector<ZipEntrySpec>& entries, const std::string& archive) {
  FolderState state{{"ftp.zip", archive}, {"drive/", ""}, {"drive/其他.txt", "user file"}};
  for (const ZipEntrySpec& entry : entries) {
    state["drive/" + entry.name] = entry.data;
    for (auto slash = entry.name.find('/'); slash != std::string::npos;
         slash = entry.name.find('/', slash + 1)) {
      state["drive/" + entry.name.substr(0, slash + 1)] = "";
    }
  }
  return state;
}

std::string Utf8Names(std::string_view name) { return std::string(name); }

}  // namespace

FolderState StateOf(const std::string& folder) {
  FolderState state;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string relative = fs::relative(it->path(), folder).string();
    if (it->is_directory()) {
      state[relative + "/"] = "";
    } else {
      state[relative] = testing::ReadTestFile(it->path().string());
    }
  }
  return state;
}

Writer AtomicFileWriter() {
  Writer w;
  w.name = "AtomicFile";
  w.oldState = {{"qqzhe.edb", Bytes('o', kBigFile)}};
  w.newState = {{"qqzhe.edb", Bytes('n', kBigFile)}};
  w.prepare = [old = w.oldState](const std::string& folder) { PrepareFiles(folder, old); };
  w.write = [bytes = w.newState.begin()->second](const std::string& folder) {
    return files::WriteAtomically(folder + "/qqzhe.edb", bytes);
  };
  w.nextRun = [](const std::string& folder) {
    files::WriteAtomically(folder + "/qqzhe.edb", testing::ReadTestFile(folder + "/qqzhe.edb"));
  };
  w.worstMoment = [](const std::string& folder) { return PartOfNameBelow(folder, ".tmp-"); };
  return w;
}

Writer DownloadWriter() {
  Writer w;
  w.name = "Download";
  w.oldState = {{"vel.exe", Bytes('o', 100)}};
  w.newState = {{"vel.exe", Bytes('n', kBigFile)}};
  w.prepare = [old = w.oldState](const std::string& folder) { PrepareFiles(folder, old); };
  w.write = [](const std::string& folder) {
    files::PartialFile part;
    if (!part.Open(folder + "/vel.exe")) return false;
    const std::string chunk = Bytes('n', 16384);
    for (std::size_t written = 0; written < kBigFile; written += chunk.size()) {
      if (!part.Write(chunk.data(), chunk.size())) return false;
    }
    return part.Commit();
  };
  w.nextRun = [](const std::string& folder) {
    files::PartialFile part;
    part.Open(folder + "/vel.exe");
  };
  w.worstMoment = [](const std::string& folder) { return PartOfNameBelow(folder, ".part-"); };
  return w;
}

Writer ExchangeWriter() {
  Writer w;
  w.name = "Exchange";
  w.oldState = {{"Lumora浏览器.exe", "previous build"}, {"vel.exe", "new build"}};
  w.newState = {{"Lumora浏览器.exe", "new build"}, {"vel.exe", "previous build"}};
  w.prepare = [old = w.oldState](const std::string& folder) { PrepareFiles(folder, old); };
  w.write = [](const std::string& folder) {
    for (int n = 0; n < kExchanges; ++n) {
      if (!files::Exchange(folder + "/vel.exe", folder + "/Lumora浏览器.exe")) return false;
    }
    return true;
  };
  w.nextRun = [](const std::string&) {};
  return w;
}

Writer UnpackWriter() {
  Writer w;
  w.name = "Unpack";
  const std::vector<ZipEntrySpec> oldEntries = PluginEntries('o', false);
  const std::vector<ZipEntrySpec> newEntries = PluginEntries('n', true);
  const std::string archive = MakeZip(newEntries);
  w.oldState = DriveState(oldEntries, archive);
  w.newState = DriveState(newEntries, archive);
  w.prepare = [old = w.oldState](const std::string& folder) { PrepareFiles(folder, old); };
  w.write = [](const std::string& folder) {
    return zip::ExtractArchive(folder + "/ftp.zip", folder + "/drive", &Utf8Names).ok;
  };
  w.nextRun = [](const std::string& folder) {
    zip::FinishInterruptedExtractions(folder + "/drive");
  };
  w.worstMoment = [](const std::string& folder) { return NameBelow(folder, "journal"); };
  return w;
}

std::string BigArchive(std::size_t size) {
  return MakeZip({Entry("folder/small.txt", "new"), Entry("folder/plugin", Bytes('n', size))});
}

}  // namespace vel::interruptions
