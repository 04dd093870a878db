// The download service on Qt Network.
//
// A download writes the body into a temporary file beside the target and
// renames it onto the target only when the whole body has arrived with a 2xx
// status and, when the server announced one, exactly its Content-Length.
// Event 3 carries that length as soon as the headers are in; event 4 follows
// the rename. A connection error, a status of 400 or more, a short body or a
// stall without any byte for the stall time-out is a failure: event 10
// instead of 4, the temporary file removed, an existing target left
// untouched. A download that cannot begin also reports event 10. Redirects are
// followed unless they lead from https to http. Events reach the callback on
// the thread that started the download, from its event loop, never from
// inside Start or Cancel.
#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/partial_file.h"
#include "runtime/runtime_services.h"

class QNetworkAccessManager;

namespace vel::qt {

inline constexpr int kDownloadStallTimeoutMs = 30000;

class QtDownloader : public Downloader {
 public:
  explicit QtDownloader(int stallTimeoutMs = kDownloadStallTimeoutMs);
  ~QtDownloader() override;

  // Source: an http or https address; target: a program path (see
  // runtime_services.h). False when the download could not begin; event 10
  // follows then.
  bool Start(const DownloadRequest& request) override;
  std::int64_t ReceivedBytes() const override { return received_; }
  void Cancel() override;
  // Whether a transfer is under way; its events may still be on their way.
  bool Active() const { return reply_ != nullptr; }

 private:
  void OnHeaders();
  void OnData();
  void OnFinished();
  bool HeadersAccepted();
  bool BodyComplete() const;
  void Fail();
  void Stop();
  void Post(DownloadEvent event, std::int64_t value);

  int stallTimeoutMs_;
  std::unique_ptr<QNetworkAccessManager> network_;
  QObject* eventContext_;        // receives the signals and queued events
  std::shared_ptr<bool> alive_;  // false once the downloader is gone
  QPointer<QNetworkReply> reply_;
  files::PartialFile partial_;
  std::vector<char> chunk_;  // what one read of the body takes
  DownloadCallback callback_;
  std::uint64_t generation_ = 0;  // events of an earlier download are dropped
  std::int64_t expected_ = -1;    // the Content-Length; -1 when none was sent
  std::int64_t received_ = 0;
  bool headersChecked_ = false;
};

}  // namespace vel::qt
