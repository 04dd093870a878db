// Scratch folders, environment variables and xdg-mime for the tests of the
// desktop integration.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace vel::tooltest {

// An environment variable set (or unset, for nullopt) for the life of the
// object, then restored.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::optional<std::string>& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A home folder of its own with the XDG variables pointing into it and no
// desktop session, so that xdg-mime answers from these files alone.
class ScratchHome {
 public:
  ScratchHome();
  std::string ConfigHome() const { return folder_.Path() + "/config"; }
  std::string DataHome() const { return folder_.Path() + "/data"; }
  std::string MimeAppsList() const { return ConfigHome() + "/mimeapps.list"; }
  std::string Applications() const { return DataHome() + "/applications"; }

 private:
  vel::testing::TempFolder folder_;
  std::vector<std::unique_ptr<ScopedVariable>> variables_;
};

// What `xdg-mime query default TYPE` prints, without the line end.
std::string XdgMimeDefault(const std::string& mimeType);

}  // namespace vel::tooltest
