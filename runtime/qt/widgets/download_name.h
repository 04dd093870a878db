// The name a download is proposed under: the server's name for the file.
#pragma once

#include <QString>

class QWebEngineDownloadRequest;

namespace vel::qt {

QString ProposedFileName(const QWebEngineDownloadRequest& request);

// The engine reads a raw file name that is not UTF-8 byte for byte as
// Latin-1. Such a name that reads cleanly as GBK, as the names of Chinese
// servers do, is given as GBK; any other name is given as it is.
QString RepairGbkFileName(const QString& name);

}  // namespace vel::qt
