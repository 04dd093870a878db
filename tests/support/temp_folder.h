// A fresh folder for one test, removed with everything in it at the end.
#pragma once

#include <set>
#include <string>

namespace vel::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // The path of `relative` inside the folder.
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// Writes a file with its parent folders; aborts the test binary when it cannot.
void WriteTestFile(const std::string& path, const std::string& contents);
// The contents of a file, "" when it does not exist.
std::string ReadTestFile(const std::string& path);
// The names in a folder, sorted.
std::string ListFolder(const std::string& path);
// Every file and folder below a folder, as relative paths.
std::set<std::string> FolderTree(const std::string& path);

}  // namespace vel::testing
