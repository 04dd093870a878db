/*
 * Turns velsite's command line into SiteOptions. ParseOptions walks the arguments and splits each
 * into a name and a value; Apply checks and stores that value. Parsing stops at the first refusal,
 * and its text is returned in the result. DefaultDataDirectory picks the data directory from the
 * environment, and UsageText holds the help shown for --help or for a refused command line.
 */
#include "server/site_options.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace velsite {
namespace {

// Accepts only decimal digits that fill the whole text and give 0 to 65535. For example "80x", "",
// "-1" and "70000" all give nothing.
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
  } else if (name == "--registration-port") {
    const std::optional<int> port = ParsePort(value);
    if (!port) return "--registration-port needs a number from 0 to 65535, not \"" + value + "\"";
    options.registrationPort = *port;
    // Records that the user chose this port, so failing to get it ends the site instead of running
    // without registrations.
    options.registrationPortGiven = true;
  } else if (name == "--registration-timeout-ms") {
    // The time-out reuses the port range check, so after 0 is refused it is limited to 1 to 65535
    // ms.
    const std::optional<int> timeout = ParsePort(value);
    if (!timeout || *timeout == 0) return "--registration-timeout-ms needs 1 to 65535";
    options.registrationTimeoutMs = *timeout;
  } else if (name == "--data") {
    if (value.empty()) return "--data needs a directory";
    options.dataDirectory = value;
  } else if (name == "--wg-file") {
    if (value.empty()) return "--wg-file needs a file";
    options.wgFile = value;
  } else if (name == "--vel-exe") {
    if (value.empty()) return "--vel-exe needs a file";
    options.velExeFile = value;
  } else if (name == "--generated") {
    if (value.empty()) return "--generated needs a directory";
    options.generatedRoot = value;
  } else if (name == "--bind") {
    if (value.empty()) return "--bind needs an address";
    options.bindAddress = value;
  } else {
    return "unknown option " + std::string(name);
  }
  return {};
}

}  // namespace

std::string DefaultDataDirectory() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // Only an absolute XDG_DATA_HOME is used; an empty or relative one falls back to HOME. Without
  // HOME the result is relative to the working directory: ./.local/share/velsite.
  if (dataHome != nullptr && *dataHome == '/') return std::string(dataHome) + "/velsite";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.local/share/velsite";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args, const std::string& defaultRoot) {
  ParsedOptions parsed;
  parsed.options.root = defaultRoot;
  // The loop ends at the first error, so arguments after it are never checked.
  for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
    const std::string& arg = args[i];
    // --help is only recorded and parsing goes on; main checks helpAsked before the error, so help
    // wins even on a refused line.
    if (arg == "--help" || arg == "-h") {
      parsed.helpAsked = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    // Only an argument that starts with -- is split, at its first '='. For example "--data=/x=y"
    // gives the name --data and the value /x=y.
    if (arg.starts_with("--") && equals != std::string::npos) {
      parsed.error =
          Apply(std::string_view(arg).substr(0, equals), arg.substr(equals + 1), parsed.options);
    } else if (i + 1 < args.size()) {
      parsed.error = Apply(arg, args[i + 1], parsed.options);
      ++i;
    } else {
      // The last argument has no value left to take.
      parsed.error = arg.starts_with("--") ? arg + " needs a value" : "unknown argument " + arg;
    }
  }
  return parsed;
}

std::string UsageText() {
  return "usage: velsite [--root DIR] [--http-port N] [--bind ADDR] [--data DIR]\n"
         "               [--registration-port N] [--registration-timeout-ms N]\n"
         "               [--wg-file FILE] [--vel-exe FILE] [--generated DIR]\n"
         "       velsite review [--root DIR] [--data DIR] list|approve QQ|reject QQ|publish\n"
         "  --root DIR       directory to serve (default: the demo site of the source tree)\n"
         "  --http-port N    HTTP port, 0 for any free port (default: 8829)\n"
         "  --bind ADDR      address to listen on (default: 127.0.0.1)\n"
         "  --data DIR       review queue and published directory (default: "
         "$XDG_DATA_HOME/velsite)\n"
         "  --registration-port N        registration server port, 0 for any free port\n"
         "                               (default: 2829)\n"
         "  --registration-timeout-ms N  how long a client may take to send its request\n"
         "                               (default: 10000)\n"
         "  --wg-file FILE   serve FILE as /wg/wg.txt, e.g. a variant of the server file\n"
         "  --vel-exe FILE   serve FILE as /wg/vel.exe, the published main program\n"
         "  --generated DIR  files made at build time, served under their path below DIR\n"
         "                   (default: the demo plug-in archives of the build)\n";
}

}  // namespace velsite
