// Command-line options of velsite, the companion site.
#pragma once

#include <string>
#include <vector>

namespace velsite {

inline constexpr int kDefaultHttpPort = 8829;

struct SiteOptions {
  std::string root;                 // directory whose files the site serves
  int httpPort = kDefaultHttpPort;  // 0: any free port
  std::string bindAddress = "127.0.0.1";
};

struct ParsedOptions {
  SiteOptions options;
  bool helpAsked = false;
  std::string error;  // not empty when the command line was refused
};

// Reads "--name value" and "--name=value" options; args exclude the program name.
ParsedOptions ParseOptions(const std::vector<std::string>& args, const std::string& defaultRoot);

std::string UsageText();

}  // namespace velsite
