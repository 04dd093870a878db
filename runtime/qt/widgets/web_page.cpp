/*
 * Routes a WebPage's JavaScript alerts and confirms, and other browser message boxes, through one
 * replaceable routine, falling back to a plain QMessageBox. Each dialog gets a title naming the
 * page's host and a parent window found from the view showing the page. Prompts always use a Qt
 * input dialog.
 */
#include "runtime/qt/widgets/web_page.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QWebEngineView>
#include <QWidget>

#include "runtime/qt/widgets/certificate_warning.h"
#include "runtime/qt/widgets/message_icon.h"
#include "runtime/qt/widgets/permission_question.h"
#include "runtime/qt/widgets/web_profile.h"

namespace vel::qt {
namespace {

PageMessageBox& MessageBoxRoutine() {
  // Empty until SetPageMessageBox is called; an empty std::function tests false.
  static PageMessageBox routine;
  return routine;
}

}  // namespace

MessageAnswer ShowPageMessageBox(QWidget* parent, const QString& text, const QString& title,
                                 MessageIcon icon, MessageButtons buttons) {
  if (MessageBoxRoutine()) {
    // The routine takes std::string, so the texts are passed as UTF-8.
    return MessageBoxRoutine()(parent, text.toStdString(), title.toStdString(), icon, buttons);
  }
  QMessageBox box(QtIcon(icon), title, text,
                  buttons == MessageButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                      : QMessageBox::Ok,
                  parent);
  // Any answer other than Ok counts as Cancel.
  return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

void SetPageMessageBox(PageMessageBox box) { MessageBoxRoutine() = std::move(box); }

QString PageDialogTitle(const QUrl& origin) {
  const QString host = origin.host();
  // Pages without a host, such as file or data URLs, get a generic title.
  if (host.isEmpty()) return QStringLiteral("网页消息");
  return QStringLiteral("来自 %1 的网页消息").arg(host);
}

WebPage::WebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile != nullptr ? profile : &SharedWebProfile(), parent) {
  AskCertificateErrors(this);
  AskPermissions(this);
}

QWidget* WebPage::DialogParent() const {
  QWidget* view = QWebEngineView::forPage(this);
  // The dialog is parented to the top-level window holding the view; a page no view shows gets no
  // parent.
  return view ? view->window() : nullptr;
}

void WebPage::javaScriptAlert(const QUrl& origin, const QString& message) {
  ShowPageMessageBox(DialogParent(), message, PageDialogTitle(origin), MessageIcon::None,
                     MessageButtons::Ok);
}

bool WebPage::javaScriptConfirm(const QUrl& origin, const QString& message) {
  return ShowPageMessageBox(DialogParent(), message, PageDialogTitle(origin), MessageIcon::None,
                            MessageButtons::OkCancel) == MessageAnswer::Ok;
}

bool WebPage::javaScriptPrompt(const QUrl& origin, const QString& message,
                               const QString& defaultValue, QString* result) {
  bool accepted = false;
  const QString text = QInputDialog::getText(DialogParent(), PageDialogTitle(origin), message,
                                             QLineEdit::Normal, defaultValue, &accepted);
  // The result is written only when the dialog was accepted and a place to write it was given.
  if (accepted && result != nullptr) *result = text;
  return accepted;
}

}  // namespace vel::qt
