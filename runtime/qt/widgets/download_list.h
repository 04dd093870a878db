// Downloads of the web profile: every download the engine raises asks where
// to save (starting in the user's download folder with the server's name
// for the file), asks before replacing a file, and runs in the download
// list window, several at once.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;
class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace vel::qt {

class DownloadRow;

// How the save dialog is asked: the path chosen, starting at the proposed
// one, or nothing when cancelled. The runtime sets it; unset, the file
// dialog is shown.
using SaveDialogRoutine =
    std::function<std::optional<QString>(QWidget* parent, const QString& proposedPath)>;
void SetDownloadSaveDialog(SaveDialogRoutine routine);
// The desktop's file dialog for saving, replacing a file not confirmed.
std::optional<QString> ShowSaveFileDialog(QWidget* parent, const QString& proposedPath);

// The download list window, titled "下载".
class DownloadList : public QWidget {
 public:
  DownloadList();
  // Asks where to save, and starts the download there or cancels it.
  void Take(QWebEngineDownloadRequest* request);
  // Every download asked for, the first first.
  std::vector<DownloadRow*> Rows() const;

 private:
  std::optional<QString> AskTarget(QWidget* parent, const QString& name);

  QVBoxLayout* rows_ = nullptr;
  std::vector<DownloadRow*> rowList_;  // the list's children, kept with it
};

// Sends the profile's downloads to the download list.
void TakeDownloads(QWebEngineProfile& profile);
// The list window, once a download has been asked for; else nullptr.
DownloadList* Downloads();
// Cancels the downloads still running (their part files go) and closes the
// list window.
void EndDownloads();

}  // namespace vel::qt
