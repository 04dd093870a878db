/*
 * Handles a page's certificate errors. AskCertificateErrors listens for the page's certificate
 * errors. An overridable error for a host:port already in the trusted set is accepted at once. Any
 * other error is deferred and passed to ShowWarning, which opens a warning box without blocking.
 * When the box finishes, the error is accepted and its host:port trusted only if the continue
 * button, offered only for overridable errors, was clicked; every other close rejects it. The set
 * is a function-local static, so all pages share it and it starts empty.
 */
#include "runtime/qt/widgets/certificate_warning.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace vel::qt {
namespace {

// Hosts whose certificate the user chose to accept; kept until vel ends.
QSet<QString>& TrustedHosts() {
  // Built on first use and shared by every page for the rest of the process.
  static QSet<QString> hosts;
  return hosts;
}

QString HostOf(const QWebEngineCertificateError& error) {
  return error.url().host() + QLatin1Char(':') + QString::number(error.url().port(443));
}

void ShowWarning(QWebEnginePage* page, QWebEngineCertificateError error) {
  QWidget* view = QWebEngineView::forPage(page);
  // A page with no view gives a box with no parent window.
  auto* box = new QMessageBox(view ? view->window() : nullptr);
  box->setObjectName(QStringLiteral("vel.certificateWarning"));
  // The box frees itself after closing; the finished handler runs before that.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setIcon(QMessageBox::Warning);
  box->setWindowTitle(QStringLiteral("安全警告"));
  box->setText(QStringLiteral("%1 的安全证书有问题：%2\n继续访问可能泄露您的密码和其他信息。")
                   .arg(error.url().host(), CertificateProblem(error)));
  QPushButton* back = box->addButton(QStringLiteral("返回"), QMessageBox::RejectRole);
  // Stays null for a non-overridable error, so the handler below can only reject.
  QPushButton* go = nullptr;
  if (error.isOverridable()) {
    go = box->addButton(QStringLiteral("继续访问（不安全）"), QMessageBox::AcceptRole);
  }
  // Enter and Escape both choose the back button, so closing from the keyboard rejects.
  box->setDefaultButton(back);
  box->setEscapeButton(back);
  // The captured copy of the deferred error is answered here, once the user has chosen.
  QObject::connect(box, &QMessageBox::finished, [box, go, error]() mutable {
    if (go != nullptr && box->clickedButton() == go) {
      TrustedHosts().insert(HostOf(error));
      error.acceptCertificate();
    } else {
      error.rejectCertificate();
    }
  });
  // open() returns at once; the engine keeps waiting on the deferred error until the handler
  // answers it.
  box->open();
}

}  // namespace

// Four error types get their own sentence; every other type gets the generic one.
QString CertificateProblem(const QWebEngineCertificateError& error) {
  switch (error.type()) {
    case QWebEngineCertificateError::CertificateDateInvalid:
      return QStringLiteral("证书已过期或尚未生效。");
    case QWebEngineCertificateError::CertificateAuthorityInvalid:
      return QStringLiteral("证书的颁发者不受信任。");
    case QWebEngineCertificateError::CertificateCommonNameInvalid:
      return QStringLiteral("证书上的名称与网站的地址不符。");
    case QWebEngineCertificateError::CertificateRevoked:
      return QStringLiteral("证书已被吊销。");
    default:
      return QStringLiteral("证书无效。");
  }
}

void AskCertificateErrors(QWebEnginePage* page) {
  // The page is the context object, so the connection ends when the page is destroyed.
  QObject::connect(page, &QWebEnginePage::certificateError, page,
                   [page](const QWebEngineCertificateError& error) {
                     // The signal gives a const reference; a copy that outlives this handler can
                     // be deferred and answered later.
                     QWebEngineCertificateError copy = error;
                     // Trust skips the box only for overridable errors; a trusted host with a
                     // non-overridable error still sees the warning, with only the back button.
                     if (copy.isOverridable() && TrustedHosts().contains(HostOf(copy))) {
                       copy.acceptCertificate();
                       return;
                     }
                     // Deferring keeps the engine from taking this handler's return as the answer.
                     copy.defer();
                     ShowWarning(page, copy);
                   });
}

}  // namespace vel::qt
