/*
 * Reads the running program's executable path and argument list from the Linux /proc entries for
 * the current process.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/core/process_info.h"

namespace vel::process {

std::string OwnExecutablePath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  // Any failure to read the link gives an empty path.
  return error ? std::string() : path.string();
}

std::vector<std::string> OwnArguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  std::size_t start = 0;
  // cmdline ends each argument with a zero byte. The final zero leaves start at the size, so no
  // empty argument is added: "prog\0-x\0" gives ["prog", "-x"]. An unreadable file gives an empty
  // list.
  while (start < all.size()) {
    const std::size_t end = all.find('\0', start);
    arguments.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return arguments;
}

}  // namespace vel::process
