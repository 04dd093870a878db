/*
 * Shows one download as a row. The constructor builds the widgets, starts the clock and follows
 * the request. Follow connects the request's progress and state signals, and a resumed request
 * replaces the old one there. ShowProgress redraws on each byte change. End turns the final state
 * into an outcome, and EndWith sets ended_, removes the part unless it was placed, and swaps the
 * buttons. The destructor cancels a download that has not ended. Because ended_ is checked first,
 * a row ends at most once.
 */
#include "runtime/qt/widgets/download_row.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "runtime/qt/widgets/download_file.h"
#include "runtime/qt/widgets/web_page.h"

namespace vel::qt {
namespace {

using Request = QWebEngineDownloadRequest;

// The speed is measured over stretches of at least this long.
constexpr qint64 kSpeedStretchMs = 500;

}  // namespace

// Several reasons share one text; NoReason and any value not listed fall through to the generic
// text.
QString InterruptReasonText(Request::DownloadInterruptReason reason) {
  switch (reason) {
    case Request::FileAccessDenied: return QStringLiteral("没有写入权限");
    case Request::FileNoSpace: return QStringLiteral("磁盘空间不足");
    case Request::FileNameTooLong: return QStringLiteral("文件名太长");
    case Request::FileTooLarge: return QStringLiteral("文件太大");
    case Request::FileVirusInfected:
    case Request::FileBlocked:
    case Request::FileSecurityCheckFailed: return QStringLiteral("文件被拦截");
    case Request::FileFailed:
    case Request::FileTransientError:
    case Request::FileTooShort:
    case Request::FileHashMismatch: return QStringLiteral("无法写入文件");
    case Request::NetworkTimeout: return QStringLiteral("网络超时");
    case Request::NetworkDisconnected: return QStringLiteral("网络已断开");
    case Request::NetworkServerDown: return QStringLiteral("服务器无响应");
    case Request::NetworkFailed:
    case Request::NetworkInvalidRequest: return QStringLiteral("网络错误");
    case Request::ServerUnauthorized:
    case Request::ServerForbidden: return QStringLiteral("服务器拒绝访问");
    case Request::ServerBadContent: return QStringLiteral("服务器上没有该文件");
    case Request::ServerCertProblem: return QStringLiteral("服务器证书有问题");
    case Request::ServerFailed:
    case Request::ServerUnreachable: return QStringLiteral("服务器出错");
    case Request::UserCanceled: return QStringLiteral("已取消");
    case Request::NoReason: break;
  }
  return QStringLiteral("未知错误");
}

DownloadRow::DownloadRow(Request* request, QString target, QString part, QWidget* parent)
    : QFrame(parent), target_(std::move(target)), part_(std::move(part)), id_(request->id()) {
  setObjectName(QStringLiteral("vel.download"));
  BuildLayout();
  // The clock starts before Follow, so the first speed stretch is measured from construction.
  clock_.start();
  Follow(request);
}

void DownloadRow::Follow(Request* request) {
  // The earlier request's signals stop reaching this row. request_ is a QPointer, so it is null if
  // that request has already been destroyed.
  if (request_) request_->disconnect(this);
  request_ = request;
  connect(request, &Request::receivedBytesChanged, this, [this] { ShowProgress(); });
  connect(request, &Request::totalBytesChanged, this, [this] { ShowProgress(); });
  connect(request, &Request::stateChanged, this, [this](Request::DownloadState state) {
    // Any state other than requested or in progress is final.
    if (state != Request::DownloadRequested && state != Request::DownloadInProgress) End(state);
  });
  ShowProgress();
  // A state reached before these connections were made sends no signal here, so a request that has
  // already finished is ended directly.
  if (request->isFinished()) End(request->state());
}

DownloadRow::~DownloadRow() {
  if (ended_) return;
  ended_ = true;
  if (request_) {
    request_->disconnect(this);
    // Disconnecting first stops the cancel's state change from calling End on a row that is being
    // destroyed.
    request_->cancel();
  }
  RemovePartFile(part_);
}

void DownloadRow::BuildLayout() {
  name_ = new QLabel(Name(), this);
  name_->setObjectName(QStringLiteral("vel.downloadName"));
  bar_ = new QProgressBar(this);
  bar_->setFormat(QStringLiteral("%p%"));
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("vel.downloadStatus"));
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  openFolder_ = new QPushButton(QStringLiteral("打开文件夹"), this);
  openFolder_->hide();
  connect(cancel_, &QPushButton::clicked, this, [this] {
    // This only asks the engine to cancel; the row ends when the cancelled state arrives.
    if (request_ && !ended_) request_->cancel();
  });
  connect(openFolder_, &QPushButton::clicked, this, [this] {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(target_).absolutePath()));
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(status_, 1);
  buttons->addWidget(cancel_);
  buttons->addWidget(openFolder_);
  auto* rows = new QVBoxLayout(this);
  rows->addWidget(name_);
  rows->addWidget(bar_);
  rows->addLayout(buttons);
}

QString DownloadRow::Name() const { return QFileInfo(target_).fileName(); }

QString DownloadRow::StatusText() const { return status_->text(); }

void DownloadRow::MeasureSpeed(qint64 received) {
  const qint64 now = clock_.elapsed();
  // The speed from the last stretch is kept until 500 ms have passed. For example, 300000 more
  // bytes over 600 ms gives 500000 B/s, shown as "488.3 KB/秒".
  if (now - speedStart_ < kSpeedStretchMs) return;
  bytesPerSecond_ = static_cast<double>(received - speedBytes_) * 1000.0 /
                    static_cast<double>(now - speedStart_);
  speedBytes_ = received;
  speedStart_ = now;
}

void DownloadRow::ShowProgress() {
  if (ended_ || !request_) return;
  const qint64 received = request_->receivedBytes();
  const qint64 total = request_->totalBytes();
  MeasureSpeed(received);
  // Before the first stretch completes, the speed reads "0 B/秒".
  const QString speed = SizeText(static_cast<qint64>(bytesPerSecond_)) + QStringLiteral("/秒");
  if (total > 0) {
    bar_->setRange(0, 1000);
    // The bar counts in thousandths, and min clamps received at total. For example, 1.5 MB of 3 MB
    // gives 500.
    bar_->setValue(static_cast<int>(std::min<qint64>(received, total) * 1000 / total));
    // The label's percent is computed separately, in whole numbers and without the clamp.
    bar_->setFormat(QStringLiteral("%1%").arg(received * 100 / total));
    status_->setText(
        QStringLiteral("%1 / %2，%3").arg(SizeText(received), SizeText(total), speed));
  } else {
    // An empty range shows a busy bar when the total size is unknown.
    bar_->setRange(0, 0);
    status_->setText(QStringLiteral("%1，%2").arg(SizeText(received), speed));
  }
}

void DownloadRow::End(Request::DownloadState state) {
  if (ended_) return;
  Request::DownloadInterruptReason reason =
      request_ ? request_->interruptReason() : Request::NoReason;
  if (state == Request::DownloadCompleted) {
    // A completed download whose rename fails is reported as a write failure.
    if (PlacePartFile(part_, target_)) {
      const QString size = SizeText(QFileInfo(target_).size());
      EndWith(QStringLiteral("已完成：%1（%2）").arg(Name(), size), true);
      return;
    }
    reason = Request::FileFailed;
  }
  // Cancelling shows only the row text, with no message box.
  if (state == Request::DownloadCancelled || reason == Request::UserCanceled) {
    EndWith(QStringLiteral("已取消下载：%1").arg(Name()), false);
    return;
  }
  const QString why = InterruptReasonText(reason);
  EndWith(QStringLiteral("下载失败：%1（%2）").arg(Name(), why), false);
  // Told once the engine's handler has returned: the box waits for the user.
  const QString text = status_->text();
  // The box is queued, so it opens after this call returns; with this row as the context object,
  // it is not shown if the row is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this, text] {
        ShowPageMessageBox(window(), text, QStringLiteral("下载"), MessageIcon::Error,
                           MessageButtons::Ok);
      },
      Qt::QueuedConnection);
}

void DownloadRow::EndWith(const QString& status, bool placed) {
  ended_ = true;
  // A placed part file has already become the target, so there is nothing to remove.
  if (!placed) RemovePartFile(part_);
  status_->setText(status);
  cancel_->hide();
  openFolder_->setVisible(placed);
  if (placed) {
    bar_->setRange(0, 100);
    bar_->setValue(100);
    bar_->setFormat(QStringLiteral("100%"));
  } else {
    // A download that failed or was cancelled shows no bar, only its status text.
    bar_->hide();
  }
}

}  // namespace vel::qt
