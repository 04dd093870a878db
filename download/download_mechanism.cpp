/*
 * Holds the shared downloader and its request record. StartDownload resets the total, fills the
 * request and starts the downloader with a callback that hands each event to OnDownloadEvent.
 * TotalBytes, set by the TotalKnown event, and the downloader's received count feed
 * RefreshProgress, which a window calls from the timer that DownloadProgressControls builds.
 * CreateDownloadMechanism must run before StartDownload, and ReleaseDownloadMechanism stops any
 * running download before dropping the downloader.
 */
#include "download/download_mechanism.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vel {
namespace {

std::string TrimSpaces(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The members written before every download; the others keep their starting values.
void FillDownloadRequest(DownloadRequest& request, const std::string& source,
                         const std::string& target, DownloadCallback callback) {
  request.tuning1 = 4096;
  request.source = source;
  request.tuning11 = 1000;
  request.tuning6 = 5;
  request.target = target;
  request.tuning8 = 5000;
  request.tuning9 = 5000;
  request.tuning10 = 10000;
  request.tuning12 = 10240;
  request.callback = std::move(callback);
}

}  // namespace

void CreateDownloadMechanism(Runtime& rt, DownloadMechanism& d) {
  d.Downloader = rt.CreateDownloader();
  // A fresh request gives the members that FillDownloadRequest leaves alone their starting values.
  d.DownloadRequest = DownloadRequest{};
  d.TotalBytes = 0;
}

void ReleaseDownloadMechanism(DownloadMechanism& d) {
  StopDownload(d);
  d.Downloader.reset();
}

std::string ScratchFolder(Runtime& rt) { return rt.SpecialFolder(kSpecialFolderUserScratch); }

void DeleteScratchArchive(Runtime& rt) {
  const std::string archive = ScratchFolder(rt) + "\\ftp.zip";
  // The archive is deleted only when it exists, so a missing archive is no error.
  if (rt.FileExists(archive)) rt.DeleteFile(archive);
}

// A total left over from the previous download would move the bar before
// this download has reported its own.
void StartDownload(Runtime& rt, DownloadMechanism& d, DownloadJob job) {
  d.TotalBytes = 0;
  const std::string source = TrimSpaces(job.source);
  // The callback moves onComplete and onFailure into itself but holds rt and d by reference, so
  // both must outlive the download.
  DownloadCallback callback = [&rt, &d, onComplete = std::move(job.onComplete),
                               onFailure = std::move(job.onFailure)](
                                  DownloadEvent event, std::int64_t, std::int64_t value,
                                  std::int64_t, std::int64_t) {
    return OnDownloadEvent(rt, d, event, value, onComplete, onFailure);
  };
  FillDownloadRequest(d.DownloadRequest, source, job.target, std::move(callback));
  // Without a downloader the request is filled but nothing starts.
  if (d.Downloader) d.Downloader->Start(d.DownloadRequest);
}

int ProgressPercent(double receivedBytes, double totalBytes) {
  // The negated test also sends NaN to 0, just like a zero or negative total.
  if (!(totalBytes > 0)) return 0;
  // For example, 512 of 2048 bytes gives 25, and the clamp caps the result at 100 when more bytes
  // arrive than the total.
  const double percent = std::clamp(receivedBytes / totalBytes * 100.0, 0.0, 100.0);
  // std::lround rounds halves away from zero, so 99.5 shows as 100.
  return static_cast<int>(std::lround(percent));
}

void RefreshProgress(DownloadMechanism& d, ProgressBar& bar) {
  // Without a downloader the count is 0, so the bar stays at 0.
  const std::int64_t received = d.Downloader ? d.Downloader->ReceivedBytes() : 0;
  bar.SetPosition(ProgressPercent(static_cast<double>(received), d.TotalBytes));
}

int OnDownloadEvent(Runtime& rt, DownloadMechanism& d, DownloadEvent event, std::int64_t value,
                    const std::function<void()>& onComplete,
                    const std::function<void()>& onFailure) {
  if (event == DownloadEvent::TotalKnown) {
    d.TotalBytes = static_cast<double>(value);
  } else if (event == DownloadEvent::Complete) {
    rt.MessageBox("下载完成", "提示", MessageIcon::Information, MessageButtons::Ok);
    if (onComplete) onComplete();
  } else if (event == DownloadEvent::Failed) {
    if (onFailure) onFailure();
  }
  // The answer is 0 whatever the event.
  return 0;
}

void StopDownload(DownloadMechanism& d) {
  if (d.Downloader) d.Downloader->Cancel();
}

std::vector<ControlDef> DownloadProgressControls(std::function<void()> onTick) {
  ControlDef timer = MakeControl("时钟", ControlKind::Timer, {288, 16, 26, 26});
  // The timer is a hidden control that ticks every 1000 ms.
  timer.visible = false;
  timer.interval = 1000;
  timer.events.tick = std::move(onTick);
  return {MakeControl("进度条1", ControlKind::ProgressBar, {8, 8, 312, 16}),
          MakeControl("标签1", ControlKind::Label, {136, 24, 96, 16}, "更新中..."), timer};
}

}  // namespace vel
