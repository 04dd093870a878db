// One download in the download list: its file name, received and total
// size, speed and percentage while it runs, a cancel button, and when it
// has ended what became of it, with "打开文件夹" once the file is in place.
#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <QPointer>
#include <QWebEngineDownloadRequest>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vel::qt {

class DownloadRow : public QFrame {
 public:
  // `request` was accepted to write into `part`; `target` is the file the
  // user chose.
  DownloadRow(QWebEngineDownloadRequest* request, QString target, QString part, QWidget* parent);
  // A download still running is cancelled and its part file removed.
  ~DownloadRow() override;

  // From now on the download is `request`: the engine's new request for it
  // when it resumes.
  void Follow(QWebEngineDownloadRequest* request);

  bool Ended() const { return ended_; }
  // What the row says of the download: its progress, or how it ended.
  QString StatusText() const;
  QString Target() const { return target_; }
  QString Part() const { return part_; }
  quint32 Id() const { return id_; }

 private:
  void BuildLayout();
  void ShowProgress();
  void MeasureSpeed(qint64 received);
  void End(QWebEngineDownloadRequest::DownloadState state);
  void EndWith(const QString& status, bool placed);
  QString Name() const;

  QPointer<QWebEngineDownloadRequest> request_;
  QString target_;
  QString part_;
  quint32 id_ = 0;
  bool ended_ = false;
  QElapsedTimer clock_;
  qint64 speedBytes_ = 0;
  qint64 speedStart_ = 0;
  double bytesPerSecond_ = 0.0;
  QLabel* name_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* openFolder_ = nullptr;
};

// Why a download failed, in Chinese.
QString InterruptReasonText(QWebEngineDownloadRequest::DownloadInterruptReason reason);

}  // namespace vel::qt
