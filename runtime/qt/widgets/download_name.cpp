/*
 * Gives the proposed name for a download, the server's name with GBK repair. A name the engine
 * read byte by byte as Latin-1 is decoded as GBK when that decoding is clean.
 */
#include "runtime/qt/widgets/download_name.h"

#include <QWebEngineDownloadRequest>
#include <string>

#include "runtime/text/gbk_text.h"

namespace vel::qt {
namespace {

// True when every character is a byte and one at least is not ASCII.
bool ReadAsLatin1(const QString& name) {
  bool high = false;
  for (QChar c : name) {
    // Any character above 0xFF is real Unicode, so the name is kept; a pure-ASCII name also
    // returns false.
    if (c.unicode() > 0xFF) return false;
    if (c.unicode() >= 0x80) high = true;
  }
  return high;
}

}  // namespace

QString RepairGbkFileName(const QString& name) {
  if (!ReadAsLatin1(name)) return name;
  const QByteArray bytes = name.toLatin1();
  const std::string utf8 = text::GbkToUtf8(std::string_view(bytes.constData(), bytes.size()));
  const QString decoded = QString::fromStdString(utf8);
  // GBK uses two bytes for each Chinese character, so four Latin-1 characters holding two Chinese
  // characters decode to two. A decoding that is not shorter, or that contains a replacement
  // character, is not used.
  if (decoded.contains(QChar::ReplacementCharacter) || decoded.size() >= name.size()) return name;
  return decoded;
}

QString ProposedFileName(const QWebEngineDownloadRequest& request) {
  return RepairGbkFileName(request.suggestedFileName());
}

}  // namespace vel::qt
