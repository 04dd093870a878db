/*
 * Runs the profile's downloads. TakeDownloads sends each download request to one DownloadList,
 * which is created on the first request and kept in a file-level pointer until EndDownloads
 * deletes it. Take either resumes a request into the existing row with the same id, or asks for a
 * target with AskTarget, accepts the request into a new part file and adds a row at the top of the
 * window. The save dialog is the routine set through SetDownloadSaveDialog, or the file dialog
 * when none is set.
 */
#include "runtime/qt/widgets/download_list.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "runtime/qt/widgets/download_file.h"
#include "runtime/qt/widgets/download_name.h"
#include "runtime/qt/widgets/download_row.h"
#include "runtime/qt/widgets/web_page.h"

namespace vel::qt {
namespace {

// Null until the first download request arrives, and again after EndDownloads.
DownloadList* list = nullptr;

SaveDialogRoutine& SaveDialog() {
  // Empty until SetDownloadSaveDialog is called; AskSavePath tests it as a bool.
  static SaveDialogRoutine routine;
  return routine;
}

std::optional<QString> AskSavePath(QWidget* parent, const QString& proposedPath) {
  if (SaveDialog()) return SaveDialog()(parent, proposedPath);
  return ShowSaveFileDialog(parent, proposedPath);
}

QString DownloadFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  // The home folder is used when the platform reports no download location.
  return folder.isEmpty() ? QDir::homePath() : folder;
}

// The engine is only ever given the part file's folder and name, never the target.
void AcceptInto(QWebEngineDownloadRequest* request, const QString& part) {
  request->setDownloadDirectory(QFileInfo(part).absolutePath());
  request->setDownloadFileName(QFileInfo(part).fileName());
  request->accept();
}

QWidget* DialogParent(QWebEngineDownloadRequest* request) {
  // A request with no page, or a page with no view, gives dialogs no parent.
  QWidget* view = request->page() ? QWebEngineView::forPage(request->page()) : nullptr;
  return view ? view->window() : nullptr;
}

}  // namespace

void SetDownloadSaveDialog(SaveDialogRoutine routine) { SaveDialog() = std::move(routine); }

std::optional<QString> ShowSaveFileDialog(QWidget* parent, const QString& proposedPath) {
  const QString chosen =
      QFileDialog::getSaveFileName(parent, QStringLiteral("另存为"), proposedPath, QString(),
                                   nullptr, QFileDialog::DontConfirmOverwrite);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

DownloadList::DownloadList() {
  setObjectName(QStringLiteral("vel.downloads"));
  setWindowTitle(QStringLiteral("下载"));
  // The list never keeps vel running once its main window has closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(460, 320);
  auto* content = new QWidget;
  // Rows go above a trailing stretch, which keeps them packed at the top.
  rows_ = new QVBoxLayout(content);
  rows_->addStretch(1);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
}

std::optional<QString> DownloadList::AskTarget(QWidget* parent, const QString& name) {
  QString proposed = DownloadFolder() + QLatin1Char('/') + name;
  // Declining to replace a file reopens the dialog, until a free path is chosen, replacing is
  // confirmed, or the dialog is cancelled.
  for (;;) {
    std::optional<QString> chosen = AskSavePath(parent, proposed);
    if (!chosen) return std::nullopt;
    // A relative choice is resolved against the current directory.
    const QString target = QFileInfo(*chosen).absoluteFilePath();
    if (!QFileInfo::exists(target)) return target;
    const QString question =
        QStringLiteral("%1 已存在。\n要替换它吗？").arg(QFileInfo(target).fileName());
    if (ShowPageMessageBox(parent, question, QStringLiteral("确认另存为"), MessageIcon::Warning,
                           MessageButtons::OkCancel) == MessageAnswer::Ok) {
      return target;
    }
    // The dialog reopens at the name that was just declined.
    proposed = target;
  }
}

void DownloadList::Take(QWebEngineDownloadRequest* request) {
  // The engine asks again when it resumes a broken-off download: it goes
  // on into the same part file, in the same row; one that has ended stays so.
  for (DownloadRow* row : rowList_) {
    // A resumed download carries the same id as the row it began in.
    if (row->Id() != request->id()) continue;
    if (row->Ended()) {
      request->cancel();
      return;
    }
    // A resumed download writes into the same part file again.
    AcceptInto(request, row->Part());
    row->Follow(request);
    return;
  }
  const std::optional<QString> target =
      AskTarget(DialogParent(request), ProposedFileName(*request));
  if (!target) {
    request->cancel();
    return;
  }
  const QString part = PartFilePath(*target);
  AcceptInto(request, part);
  // Rows are children of the list, so deleting the list runs each row's destructor, which cancels
  // any download still running and removes its part file.
  auto* row = new DownloadRow(request, *target, part, this);
  // Index 0 puts the newest download on top, while rowList_ keeps the order in which they were
  // asked for.
  rows_->insertWidget(0, row);
  rowList_.push_back(row);
  // Each new download brings the window forward.
  show();
  raise();
}

std::vector<DownloadRow*> DownloadList::Rows() const { return rowList_; }

void TakeDownloads(QWebEngineProfile& profile) {
  QObject::connect(&profile, &QWebEngineProfile::downloadRequested, &profile,
                   [](QWebEngineDownloadRequest* request) {
                     // Created lazily here, on the first request.
                     if (list == nullptr) list = new DownloadList;
                     list->Take(request);
                   });
}

DownloadList* Downloads() { return list; }

void EndDownloads() {
  delete list;
  list = nullptr;
}

}  // namespace vel::qt
