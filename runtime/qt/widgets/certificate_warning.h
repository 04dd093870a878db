// A page's certificate error: a warning in Chinese naming the problem, with
// "返回" (the default) and "继续访问（不安全）", which trusts the host until
// vel ends.
#pragma once

#include <QString>

class QWebEnginePage;
class QWebEngineCertificateError;

namespace vel::qt {

// Answers the page's certificate errors from now on.
void AskCertificateErrors(QWebEnginePage* page);

// What the warning says about an error.
QString CertificateProblem(const QWebEngineCertificateError& error);

}  // namespace vel::qt
