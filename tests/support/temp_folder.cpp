/*
 * Gives each test a unique folder under gtest's temporary folder and removes it with its contents
 * on destruction. The free functions write, read and list files so tests can check what code under
 * test left on disk.
 */
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace vel::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = ::testing::TempDir() + "vel-test-XXXXXX";
  // mkdtemp fills in the trailing XXXXXX in place. On failure the binary aborts rather than giving
  // tests an unset path.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, error);
}

void WriteTestFile(const std::string& path, const std::string& contents) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << contents;
  // Only the flush is checked, so a file that could not be opened also aborts here, through the
  // failed write.
  if (!file.flush()) std::abort();
}

std::string ReadTestFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

std::string ListFolder(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const auto& name : names) listing += name + "\n";
  return listing;
}

std::set<std::string> FolderTree(const std::string& path) {
  std::set<std::string> tree;
  std::error_code error;
  // With the error_code form, a missing folder yields an empty set instead of throwing.
  for (auto it = fs::recursive_directory_iterator(path, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    tree.insert(fs::relative(it->path(), path).string());
  }
  return tree;
}

}  // namespace vel::testing
