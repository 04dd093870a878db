/*
 * Builds server-file text and drives the program on the fake runtime for the plug-in tests.
 * PluginHarness serves the file at kServerFileUrl as GBK, and Start runs the program's start steps
 * with queued message answers. WatchedRuntime records INI reads and made directories before
 * passing them on to FakeRuntime, and TakeMessages hands each shown message box to a test only
 * once.
 */
#include "tests/plugins/plugin_harness.h"

#include "browser/main_window_form.h"
#include "browser/start_program.h"

namespace vel::plugintest {

// ServerFile("2", {3}) gives [bb] with 版本号=2, then [Q3] with m=助手3, bh=外挂\Q3\run.exe,
// ftp=kSite/wg/q3.zip and ml=外挂\Q3, each line ended by CRLF.
std::string ServerFile(const std::optional<std::string>& version, const std::vector<int>& slots) {
  std::string text;
  if (version) text += "[bb]\r\n版本号=" + *version + "\r\n";
  for (int n : slots) {
    const std::string q = "Q" + std::to_string(n);
    text += "[" + q + "]\r\nm=助手" + std::to_string(n) + "\r\nbh=外挂\\" + q +
            "\\run.exe\r\nftp=" + kSite + "/wg/q" + std::to_string(n) + ".zip\r\nml=外挂\\" + q +
            "\r\n";
  }
  return text;
}

std::string WatchedRuntime::ReadIni(const std::string& path, const std::string& section,
                                    const std::string& key) {
  iniPaths.push_back(path);
  // The hook runs before the read, so it sees the fields as they were before this key's value
  // arrives.
  if (onIniRead) onIniRead(section, key);
  return FakeRuntime::ReadIni(path, section, key);
}

bool WatchedRuntime::MakeDirectory(const std::string& path) {
  madeDirectories.push_back(path);
  return FakeRuntime::MakeDirectory(path);
}

PluginHarness::PluginHarness() {
  runtime.siteAddress = kSite;
  // A default file with every slot; a test calls Serve again before Start to replace it.
  Serve(ServerFile("2"));
}

void PluginHarness::Serve(const std::string& serverFile) {
  runtime.SetHttpBody(kServerFileUrl, runtime.ToGbk(serverFile));
}

void PluginHarness::Start(std::vector<MessageAnswer> answers) {
  runtime.messageAnswers.assign(answers.begin(), answers.end());
  InitGlobals(program);
  // Releasing the globals is left to the runtime's exit routines, as on the program's own exit.
  runtime.AddExitRoutine([this] { ReleaseGlobals(program); });
  runtime.LoadStartWindow(MainWindowForm(program));
  // Answers that start-up did not use are dropped so they can't answer a later box.
  runtime.messageAnswers.clear();
}

std::optional<int> PluginHarness::StartUntilExit(std::vector<MessageAnswer> answers) {
  try {
    Start(std::move(answers));
  } catch (const FakeExit& exit) {
    return exit.code;
  }
  return std::nullopt;
}

FakeWindow& PluginHarness::Main() { return runtime.WindowNamed("MainWindow"); }

FakeDownloader& PluginHarness::Downloader() {
  // Fails loudly if the program made any number of downloaders other than one.
  if (runtime.downloaders.size() != 1) throw std::logic_error("the program makes one downloader");
  return *runtime.downloaders.front();
}

std::string PluginHarness::Field(const std::string& editBox) { return Main().Any(editBox).Text(); }

std::vector<MessageBoxCall> PluginHarness::TakeMessages() {
  std::vector<MessageBoxCall> taken(runtime.messageBoxes.begin() + messagesSeen_,
                                    runtime.messageBoxes.end());
  // Remembers how many boxes were seen so the next call returns only newer ones.
  messagesSeen_ = runtime.messageBoxes.size();
  return taken;
}

}  // namespace vel::plugintest
