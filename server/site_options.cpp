#include "server/site_options.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace velsite {
namespace {

std::optional<int> ParsePort(std::string_view text) {
  int port = -1;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, port);
  if (text.empty() || error != std::errc() || stop != end || port < 0 || port > 65535) {
    return std::nullopt;
  }
  return port;
}

// Stores one option's value; gives an error text when it is refused.
std::string Apply(std::string_view name, const std::string& value, SiteOptions& options) {
  if (name == "--root") {
    if (value.empty()) return "--root needs a directory";
    options.root = value;
  } else if (name == "--http-port") {
    const std::optional<int> port = ParsePort(value);
    if (!port) return "--http-port needs a number from 0 to 65535, not \"" + value + "\"";
    options.httpPort = *port;
  } else if (name == "--bind") {
    if (value.empty()) return "--bind needs an address";
    options.bindAddress = value;
  } else {
    return "unknown option " + std::string(name);
  }
  return {};
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args, const std::string& defaultRoot) {
  ParsedOptions parsed;
  parsed.options.root = defaultRoot;
  for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      parsed.helpAsked = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    if (arg.starts_with("--") && equals != std::string::npos) {
      parsed.error =
          Apply(std::string_view(arg).substr(0, equals), arg.substr(equals + 1), parsed.options);
    } else if (i + 1 < args.size()) {
      parsed.error = Apply(arg, args[i + 1], parsed.options);
      ++i;
    } else {
      parsed.error = arg.starts_with("--") ? arg + " needs a value" : "unknown argument " + arg;
    }
  }
  return parsed;
}

std::string UsageText() {
  return "usage: velsite [--root DIR] [--http-port N] [--bind ADDR]\n"
         "  --root DIR       directory to serve (default: the demo site of the source tree)\n"
         "  --http-port N    HTTP port, 0 for any free port (default: 8829)\n"
         "  --bind ADDR      address to listen on (default: 127.0.0.1)\n";
}

}  // namespace velsite
