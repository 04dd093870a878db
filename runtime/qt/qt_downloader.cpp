#include "runtime/qt/qt_downloader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "runtime/core/path_mapping.h"

namespace vel::qt {
namespace {

// Qt holds at most this much of the body for the program to read, so that a
// busy event loop slows the transfer down rather than filling the memory.
constexpr qint64 kReplyBufferBytes = qint64{4} << 20;
constexpr std::size_t kChunkBytes = std::size_t{256} << 10;

bool IsWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QNetworkRequest MakeRequest(const QUrl& url, int stallTimeoutMs) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  // The body arrives as the server stores it, and its Content-Length counts it.
  request.setRawHeader("Accept-Encoding", "identity");
  // Aborts the transfer once no byte has moved for this long.
  request.setTransferTimeout(stallTimeoutMs);
  return request;
}

}  // namespace

QtDownloader::QtDownloader(int stallTimeoutMs)
    : stallTimeoutMs_(stallTimeoutMs),
      network_(std::make_unique<QNetworkAccessManager>()),
      eventContext_(new QObject),
      alive_(std::make_shared<bool>(true)) {}

// The context goes later, so that a callback that releases the downloader
// never deletes the object whose queued event is running it.
QtDownloader::~QtDownloader() {
  *alive_ = false;
  Stop();
  eventContext_->deleteLater();
}

bool QtDownloader::Start(const DownloadRequest& request) {
  Cancel();
  received_ = 0;
  expected_ = -1;
  callback_ = request.callback;
  const QUrl url(QString::fromStdString(request.source));
  if (!IsWebAddress(url) || !partial_.Open(paths::ToNative(request.target))) {
    Post(DownloadEvent::Failed, 0);
    return false;
  }

  reply_ = network_->get(MakeRequest(url, stallTimeoutMs_));
  reply_->setReadBufferSize(kReplyBufferBytes);
  QObject::connect(reply_, &QNetworkReply::metaDataChanged, eventContext_, [this] { OnHeaders(); });
  QObject::connect(reply_, &QNetworkReply::readyRead, eventContext_, [this] { OnData(); });
  QObject::connect(reply_, &QNetworkReply::finished, eventContext_, [this] { OnFinished(); });
  return true;
}

void QtDownloader::Cancel() {
  ++generation_;
  Stop();
}

// Interim answers and redirects that are being followed wait for the final
// answer; an error status ends the download before its body is written.
void QtDownloader::OnHeaders() {
  if (!reply_ || headersChecked_) return;
  const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status >= 400) return Fail();
  if (status < 200 || status >= 300) return;
  headersChecked_ = true;
  bool known = false;
  const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
  if (!known || length < 0) return;
  expected_ = length;
  Post(DownloadEvent::TotalKnown, expected_);
}

void QtDownloader::OnData() {
  if (!reply_) return;
  OnHeaders();
  if (!reply_) return;
  chunk_.resize(kChunkBytes);
  for (;;) {
    const qint64 got = reply_->read(chunk_.data(), static_cast<qint64>(chunk_.size()));
    if (got <= 0) return;
    if (!headersChecked_) continue;  // the body of an answer that is not the download
    if (!partial_.Write(chunk_.data(), static_cast<std::size_t>(got))) return Fail();
    received_ += got;
    if (expected_ >= 0 && received_ > expected_) return Fail();
  }
}

void QtDownloader::OnFinished() {
  if (!reply_) return;
  if (reply_->error() != QNetworkReply::NoError) return Fail();
  OnData();
  if (!reply_ || !BodyComplete() || !partial_.Commit()) return Fail();
  const std::int64_t size = received_;
  Stop();
  Post(DownloadEvent::Complete, size);
}

bool QtDownloader::BodyComplete() const {
  return headersChecked_ && (expected_ < 0 || received_ == expected_);
}

// Reports a transfer's failure once: a transfer already ended reports nothing.
void QtDownloader::Fail() {
  if (!reply_) return;
  Stop();
  Post(DownloadEvent::Failed, 0);
}

// Ends the transfer without an event; a file not yet committed is removed.
// The reply is aborted from the event loop, not from inside its own signal.
void QtDownloader::Stop() {
  if (reply_) {
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    QObject::disconnect(reply, nullptr, eventContext_, nullptr);
    QMetaObject::invokeMethod(
        reply,
        [reply] {
          reply->abort();
          reply->deleteLater();
        },
        Qt::QueuedConnection);
  }
  partial_.Discard();
  headersChecked_ = false;
}

void QtDownloader::Post(DownloadEvent event, std::int64_t value) {
  QMetaObject::invokeMethod(
      eventContext_,
      [this, alive = alive_, generation = generation_, event, value] {
        if (!*alive || generation != generation_) return;
        const DownloadCallback callback = callback_;
        if (callback) callback(event, 0, value, 0, 0);
      },
      Qt::QueuedConnection);
}

}  // namespace vel::qt
