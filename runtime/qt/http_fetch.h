// The blocking HTTP fetch: the caller waits, the windows keep painting, and
// user input is held off so that nothing re-enters the program meanwhile.
#pragma once

#include <string>

#include "runtime/runtime_services.h"

class QNetworkAccessManager;

namespace vel::qt {

inline constexpr int kHttpFetchTimeoutMs = 10000;

HttpResponse BlockingGet(QNetworkAccessManager& network, const std::string& url,
                         int timeoutMs = kHttpFetchTimeoutMs);

}  // namespace vel::qt
