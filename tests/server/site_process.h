// A velsite process started by a test, always ended by it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace velsite_test {

class SiteProcess {
 public:
  // Starts velsite with these arguments and waits, within a bound, for its
  // "listening" line on stdout.
  explicit SiteProcess(const std::vector<std::string>& args);
  // The same, started through a launcher command that runs the program after
  // it, such as {"prlimit", "--nofile=64:64", "--"}.
  SiteProcess(const std::vector<std::string>& launcher, const std::vector<std::string>& args);
  // Ends the process if it still runs.
  ~SiteProcess();
  SiteProcess(const SiteProcess&) = delete;
  SiteProcess& operator=(const SiteProcess&) = delete;

  // The port from the listening line; 0 when no such line came.
  int Port() const { return port_; }
  const std::string& StandardOutput() const { return stdout_; }
  // All it has written to stderr so far.
  std::string ErrorOutput() const;

  // Sends the signal (0: none) and waits, within a bound, for the end; kills
  // the process when the bound passes. Gives the wait status.
  int Stop(int signal);

 private:
  void ReadListeningLine();
  int WaitForExit();

  pid_t pid_ = -1;
  int pidFd_ = -1;
  int stdoutFd_ = -1;
  std::string stderrPath_;
  std::string stdout_;
  int port_ = 0;
  bool ended_ = false;
  int status_ = -1;
};

}  // namespace velsite_test
