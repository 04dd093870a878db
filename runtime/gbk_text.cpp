#include "runtime/gbk_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace vel::qt {

std::string Utf8ToGbk(std::string_view utf8) {
  QStringEncoder encoder("GBK", QStringConverter::Flag::Default);
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  const QByteArray bytes = encoder.encode(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string GbkToUtf8(std::string_view gbk) {
  const std::size_t zero = gbk.find('\0');
  if (zero != std::string_view::npos) gbk = gbk.substr(0, zero);
  QStringDecoder decoder("GBK", QStringConverter::Flag::Default);
  const QString text =
      decoder.decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
  const QByteArray utf8 = text.toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace vel::qt
