// The program-wide state of the main program vel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "handoff/handoff_registry.h"
#include "plugins/download_mechanism.h"
#include "runtime/runtime_services.h"

namespace vel {

struct Program {
  explicit Program(Runtime& runtime) : rt(runtime) {}

  Runtime& rt;
  Window* mainWindow = nullptr;

  // Tabs: element k of BrowserList belongs to tab k.
  std::vector<ControlRef> BrowserList;
  ControlRef CurrentBrowser;
  int CurrentTab = 0;

  std::string FriendListUrl;

  // Whether this start's fetch of the server file succeeded.
  bool ServerFileFetched = false;

  // Hand-off: MainWindow's native handle once subclassed, and the channels.
  std::uint64_t mainWindowHandle = 0;
  HandoffChannelTable HandoffRegistry;

  // The friend directory opened by the last refresh; none before the first.
  std::unique_ptr<RecordTable> FriendTable;

  // Downloader, DownloadRequest and TotalBytes of the plug-in downloads.
  DownloadMechanism download;
};

// The title that MainWindow carries and under which it receives hand-offs.
inline constexpr const char* kMainWindowTitle = "Lumora助手 - VEL浏览器官方网站 - 当前版本：v1.1";

}  // namespace vel
