// The download mechanism that the plug-in update window and the updater FTP
// share: one program-wide downloader, one request record filled anew before
// each download, the size the running download expects, the once-a-second
// progress computation and the event callback.
//
// What differs between the two users is handed in: the source address, the
// target file, the progress bar of their own window, and what runs once the
// user has seen "下载完成".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/runtime_services.h"

namespace vel {

// The program-wide download state, created at program start and released at
// program end.
struct DownloadMechanism {
  std::unique_ptr<vel::Downloader> Downloader;
  vel::DownloadRequest DownloadRequest;
  double TotalBytes = 0;  // as last reported by event 3; 0: not known yet
};

// One download: where from, where to, what follows a completed download
// and what follows a failed one (nothing when empty).
struct DownloadJob {
  std::string source;  // trimmed of spaces at both ends before use
  std::string target;
  std::function<void()> onComplete;
  std::function<void()> onFailure;
};

// Program start: a fresh downloader, a request with its starting values, no total.
void CreateDownloadMechanism(Runtime& rt, DownloadMechanism& d);
// Program end: stops a running download and releases the downloader.
void ReleaseDownloadMechanism(DownloadMechanism& d);

// The per-user scratch folder (special folder 11), no trailing separator, and
// the archive in it that every download starts by deleting.
std::string ScratchFolder(Runtime& rt);
void DeleteScratchArchive(Runtime& rt);

// Fills the request members that are set before each download, forgets the
// previous download's total and starts the download in the background.
void StartDownload(Runtime& rt, DownloadMechanism& d, DownloadJob job);

// The controls both download windows show: 进度条1, 标签1 "更新中..." and the
// 1000 ms timer 时钟 whose tick runs onTick.
std::vector<ControlDef> DownloadProgressControls(std::function<void()> onTick);

// Moves the bar: 0 while no total is known, else received / total in percent.
void RefreshProgress(DownloadMechanism& d, ProgressBar& bar);
// The percentage that RefreshProgress shows, 0 to 100.
int ProgressPercent(double receivedBytes, double totalBytes);

// The service's callback: TotalKnown records the total, Complete tells the
// user and runs onComplete, Failed runs onFailure, every other event is
// ignored. Answers 0.
int OnDownloadEvent(Runtime& rt, DownloadMechanism& d, DownloadEvent event, std::int64_t value,
                    const std::function<void()>& onComplete,
                    const std::function<void()>& onFailure = {});

// Stops a download whose window was closed before the end: no later event,
// the partial file removed. A finished download is left as it is.
void StopDownload(DownloadMechanism& d);

}  // namespace vel
