// The page every browser shows: on the shared profile or an account's, with JavaScript
// dialogs, certificate warnings and permission questions in Chinese.
#pragma once

#include <QWebEnginePage>
#include <functional>
#include <string>

#include "runtime/runtime_services.h"

namespace vel::qt {

// How a page shows a message box: the runtime's own boxes, so that they keep
// its dialog journal and scripted answers. Unset, a plain box is shown.
using PageMessageBox =
    std::function<MessageAnswer(QWidget* parent, const std::string& text, const std::string& title,
                                MessageIcon icon, MessageButtons buttons)>;
void SetPageMessageBox(PageMessageBox box);
// Shows a message box of the browser (a page's dialog, a download's
// question) through that routine.
MessageAnswer ShowPageMessageBox(QWidget* parent, const QString& text, const QString& title,
                                 MessageIcon icon, MessageButtons buttons);

class WebPage : public QWebEnginePage {
 public:
  // On the given profile; nullptr: the shared one.
  WebPage(QWebEngineProfile* profile, QObject* parent);

 protected:
  void javaScriptAlert(const QUrl& origin, const QString& message) override;
  bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
  bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                        QString* result) override;

 private:
  QWidget* DialogParent() const;
};

// The title of a page's dialog: it names the page's host.
QString PageDialogTitle(const QUrl& origin);

}  // namespace vel::qt
