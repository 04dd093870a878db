// The program-wide state of the updater FTP and the names it works with.
#pragma once

#include "download/download_mechanism.h"
#include "runtime/runtime_services.h"

namespace vel {

struct Updater {
  explicit Updater(Runtime& runtime) : rt(runtime) {}

  Runtime& rt;
  // Downloader, DownloadRequest and TotalBytes, shared in kind with the
  // plug-in download.
  DownloadMechanism download;
};

inline constexpr const char* kUpdaterWindowName = "UpdaterWindow";

}  // namespace vel
