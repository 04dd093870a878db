/*
 * Prepares the process environment for the desktop integration tests. ScopedVariable sets or
 * unsets one environment variable and puts back its former state when destroyed. ScratchHome makes
 * a fresh temporary home and keeps one ScopedVariable for each XDG and session variable, so all of
 * them return to their earlier state when it goes. XdgMimeDefault runs xdg-mime through the shell
 * and returns its output without the trailing line ends. The environment is shared by the whole
 * process, so every change lasts until its owning object is destroyed.
 */
#include "tests/tools/desktop_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace vel::tooltest {

namespace fs = std::filesystem;

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // Only a set variable is remembered, so an unset one leaves old_ empty and the destructor unsets
  // it again instead of setting it to "".
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  // The overwrite flag 1 replaces any value that is already there.
  if (value)
    setenv(name_.c_str(), value->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

ScopedVariable::~ScopedVariable() {
  // Puts back exactly the state found at construction: the earlier value, or no variable at all.
  if (old_)
    setenv(name_.c_str(), old_->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

ScratchHome::ScratchHome() {
  // An empty folder serves as the only system config and data directory, so that no system-wide
  // mimeapps.list or desktop entry is searched.
  const std::string empty = folder_.Path() + "/system";
  fs::create_directories(empty);
  // folder_ is a member and is built before this body runs, so folder_.Path(), ConfigHome() and
  // DataHome() are already valid here. The session variables are cleared and the D-Bus address
  // names a socket that does not exist.
  const std::vector<std::pair<std::string, std::optional<std::string>>> settings = {
      {"HOME", folder_.Path()},
      {"XDG_CONFIG_HOME", ConfigHome()},
      {"XDG_DATA_HOME", DataHome()},
      {"XDG_CONFIG_DIRS", empty},
      {"XDG_DATA_DIRS", empty},
      {"XDG_CURRENT_DESKTOP", std::nullopt},
      {"XDG_MENU_PREFIX", std::nullopt},
      {"DESKTOP_SESSION", std::nullopt},
      {"KDE_FULL_SESSION", std::nullopt},
      {"GNOME_DESKTOP_SESSION_ID", std::nullopt},
      {"MATE_DESKTOP_SESSION_ID", std::nullopt},
      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
  };
  for (const auto& [name, value] : settings) {
    // Each variable changes as soon as its ScopedVariable is made. They are held by unique_ptr
    // because ScopedVariable cannot be copied.
    variables_.push_back(std::make_unique<ScopedVariable>(name, value));
  }
}

std::string XdgMimeDefault(const std::string& mimeType) {
  // The shell runs this command, and standard error goes to /dev/null so that only the answer is
  // read.
  const std::string command = "xdg-mime query default '" + mimeType + "' 2>/dev/null";
  // With pclose as the deleter, the pipe is closed and the child is waited for on every return.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  // A failed popen gives a marker text that differs from both a handler name and the empty answer
  // for no default.
  if (!pipe) return "(xdg-mime did not run)";
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe.get()) != nullptr) output += buffer;
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  // fgets reads at most 255 characters at a time, and the pieces are joined until end of file.
  // Trailing "\n" and "\r" are then stripped, so "vel.desktop\n" becomes "vel.desktop".
  return output;
}

}  // namespace vel::tooltest
