// The registry on platforms that have none: one human-readable file in the
// style of a .reg export, UTF-8.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Tarnwick\Ost\Install]
//   "Path"="/opt/ost/"
//   @="the key's default value"
//
// Keys are full paths with their root ("HKEY_CURRENT_USER\..."); key paths
// and value names match without regard to ASCII letter case. Inside quotes a
// backslash and a double quote are escaped with a backslash. Lines the store
// does not understand are ignored on reading and kept as they are when the
// file is rewritten; every write replaces the file atomically.
//
// On Windows (registry_store_win.cpp) the same functions use the registry
// itself through its ANSI functions, and StorePath() is empty.
#pragma once

#include <optional>
#include <string>

namespace vel::registry {

// VEL_REGISTRY when set, else $XDG_CONFIG_HOME/vel/registry.reg, else
// $HOME/.config/vel/registry.reg.
std::string StorePath();

// A string value; valueName "" is the key's default value. nullopt when the
// key or the value is missing, or the value is not a string.
std::optional<std::string> ReadValue(const std::string& key, const std::string& valueName);

// Creates the key, the file and its directories as needed. False when the
// store cannot be read or written, or when the key, name or value cannot be
// stored (line breaks or zero bytes; a key with surrounding blanks).
bool WriteValue(const std::string& key, const std::string& valueName, const std::string& value);

// True for a key that holds values and for each key above it.
bool KeyExists(const std::string& key);

}  // namespace vel::registry
