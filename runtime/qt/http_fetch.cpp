/*
 * Runs one GET to completion inside a local event loop and returns the status, the body and the
 * success flag together.
 */
#include "runtime/qt/http_fetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace vel::qt {

HttpResponse BlockingGet(QNetworkAccessManager& network, const std::string& url,
                         int timeoutMs) {
  HttpResponse response;
  const QUrl address(QString::fromStdString(url));
  // A URL that does not parse or has no scheme returns the response untouched, and no request is
  // sent.
  if (!address.isValid() || address.scheme().isEmpty()) return response;

  QNetworkRequest request(address);
  // Redirects are followed, except one from HTTPS to HTTP.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  // Bodies arrive as stored: a highly compressible file (ten megabytes of one
  // letter) would otherwise trip the engine's guard against compression bombs.
  request.setRawHeader("Accept-Encoding", "identity");
  QNetworkReply* reply = network.get(request);
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  // At the deadline the reply is aborted; it then finishes with an error and emits finished, which
  // ends the loop.
  QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  deadline.start(timeoutMs);
  // A reply that has already finished will not signal the loop, so the wait is skipped.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

  // 0 when no HTTP status arrived, as on a timeout or a connection failure.
  response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool complete = reply->error() == QNetworkReply::NoError;
  if (complete) {
    const QByteArray body = reply->readAll();
    response.body.assign(body.constData(), static_cast<std::size_t>(body.size()));
  }
  // Qt reports error statuses such as 404 as reply errors, so such a reply keeps its status but
  // has no body and ok false.
  response.ok = complete && response.status >= 200 && response.status < 300;
  if (!complete) response.body.clear();
  // The manager owns the reply; it is deleted once control returns to an event loop.
  reply->deleteLater();
  return response;
}

}  // namespace vel::qt
