// Command-line options of velsite, the companion site.
#pragma once

#include <string>
#include <vector>

namespace velsite {

inline constexpr int kDefaultHttpPort = 8829;
inline constexpr int kDefaultRegistrationPort = 2829;

struct SiteOptions {
  std::string root;                 // directory whose files the site serves
  int httpPort = kDefaultHttpPort;  // 0: any free port
  std::string bindAddress = "127.0.0.1";
  // The registration server; a default port that is taken only leaves the
  // site without registrations, a port given on the command line must be had.
  int registrationPort = kDefaultRegistrationPort;  // 0: any free port
  bool registrationPortGiven = false;
  int registrationTimeoutMs = 10000;
  // The review queue and the published directory; empty: DefaultDataDirectory().
  std::string dataDirectory;
  // A file served as "/wg/wg.txt" instead of the root's; empty: the root's.
  std::string wgFile;
  // A file served as "/wg/vel.exe", the published main program; empty: the root's.
  std::string velExeFile;
  // Files made at build time (the demo plug-in archives), served under their
  // path below this directory; empty: the build's own.
  std::string generatedRoot;
};

// $XDG_DATA_HOME/velsite, else ~/.local/share/velsite.
std::string DefaultDataDirectory();

struct ParsedOptions {
  SiteOptions options;
  bool helpAsked = false;
  std::string error;  // not empty when the command line was refused
};

// Reads "--name value" and "--name=value" options; args exclude the program name.
ParsedOptions ParseOptions(const std::vector<std::string>& args, const std::string& defaultRoot);

std::string UsageText();

}  // namespace velsite
