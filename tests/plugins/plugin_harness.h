// MainWindow started on the fake runtime the way the program starts it, with
// the maker's site answering "/wg/wg.txt", for the tests of the server file,
// the plug-in buttons and the plug-in download window.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "browser/program.h"
#include "tests/support/fake_runtime.h"

namespace vel::plugintest {

inline constexpr const char* kSite = "http://127.0.0.1:18829";
inline constexpr const char* kServerFileUrl = "http://127.0.0.1:18829/wg/wg.txt";
inline constexpr const char* kScratchArchive = "C:\\cache/ftp.zip";

// A server file with version `version` (no section bb when nullopt) and the
// slots given, each with m, bh = 外挂\Qn\run.exe, ftp and ml = 外挂\Qn.
std::string ServerFile(const std::optional<std::string>& version,
                       const std::vector<int>& slots = {2, 3, 4, 5, 6, 7, 8});

// The fake runtime, telling a test about INI reads and directory operations.
class WatchedRuntime : public FakeRuntime {
 public:
  std::function<void(const std::string& section, const std::string& key)> onIniRead;
  std::string ReadIni(const std::string& path, const std::string& section,
                      const std::string& key) override;
  bool MakeDirectory(const std::string& path) override;
  std::vector<std::string> iniPaths;
  std::vector<std::string> madeDirectories;
};

class PluginHarness {
 public:
  PluginHarness();
  PluginHarness(const PluginHarness&) = delete;
  PluginHarness& operator=(const PluginHarness&) = delete;

  void Serve(const std::string& serverFile);
  // What the program's start routine does, short of the message loop.
  // Message boxes shown during start-up take `answers` in turn.
  void Start(std::vector<MessageAnswer> answers = {});
  // The same, for a start that ends the program: gives its exit code.
  std::optional<int> StartUntilExit(std::vector<MessageAnswer> answers);

  FakeWindow& Main();
  FakeDownloader& Downloader();
  std::string Field(const std::string& editBox);
  // The message boxes shown since the last call.
  std::vector<MessageBoxCall> TakeMessages();

  WatchedRuntime runtime;
  Program program{runtime};

 private:
  std::size_t messagesSeen_ = 0;
};

class PluginTest : public testing::Test, public PluginHarness {};

}  // namespace vel::plugintest
