// The program-wide state of the main program vel.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "download/download_mechanism.h"
#include "friends/friend_directory.h"
#include "handoff/handoff_channel.h"
#include "main_window/main_window.h"
#include "runtime/runtime_services.h"

namespace vel {

// MainWindow's runtime, window and go routine are what the other parts see
// (main_window::Context); each of them keeps its own state here.
struct Program : main_window::Context {
  explicit Program(Runtime& runtime);

  // Tabs: element k of BrowserList belongs to tab k.
  std::vector<ControlRef> BrowserList;
  ControlRef CurrentBrowser;
  int CurrentTab = 0;

  FriendDirectory friends;
  HandoffReceiver handoff{*this};

  // Whether this start's fetch of the server file succeeded.
  bool ServerFileFetched = false;

  // Downloader, DownloadRequest and TotalBytes of the plug-in downloads.
  DownloadMechanism download;

  // The second account of the next tab, once, when it is not the current
  // tab's: a hand-off opens in the main account (""), 小号管理 in the one
  // chosen, a page's pop-up in its opener's.
  std::optional<std::string> accountOfNextTab;

  // The boss key: whether it hid the windows, and the tabs it muted.
  bool hiddenByBossKey = false;
  std::vector<ControlRef> mutedByBossKey;
};

// The title that MainWindow carries and under which it receives hand-offs.
inline constexpr const char* kMainWindowTitle = "Lumora助手 - VEL浏览器官方网站 - 当前版本：v1.1";

}  // namespace vel
