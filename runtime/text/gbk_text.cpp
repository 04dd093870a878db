#include "runtime/text/gbk_text.h"

#include <unicode/uchar.h>

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace vel::text {
namespace {

bool GbkHolds(char32_t character) {
  QStringEncoder encoder("GBK", QStringConverter::Flag::Default);
  const QByteArray bytes = encoder.encode(QString::fromUcs4(&character, 1));
  return !bytes.isEmpty();
}

// The encoder leaves out the invisible characters (direction marks,
// zero-width joiners, variation selectors) that GBK cannot hold, where any
// other such character becomes "?"; these become "?" too, so that no
// character of the text vanishes unseen.
QString MarkInvisiblesGbkCannotHold(const QString& text) {
  QString marked;
  marked.reserve(text.size());
  for (const char32_t character : text.toUcs4()) {
    const bool invisible = u_hasBinaryProperty(static_cast<UChar32>(character),
                                               UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    if (invisible && !GbkHolds(character)) marked += u'?';
    else marked += QString::fromUcs4(&character, 1);
  }
  return marked;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
  QStringEncoder encoder("GBK", QStringConverter::Flag::Default);
  const QString text = MarkInvisiblesGbkCannotHold(
      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  const QByteArray bytes = encoder.encode(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string GbkToUtf8(std::string_view gbk) {
  const std::size_t zero = gbk.find('\0');
  if (zero != std::string_view::npos) gbk = gbk.substr(0, zero);
  // A zero byte closes the input, so that the bytes of a character cut off at
  // the end come out as invalid; the decoder would otherwise keep them back,
  // silently, for more input that never comes.
  std::string closed(gbk);
  closed.push_back('\0');
  QStringDecoder decoder("GBK", QStringConverter::Flag::Default);
  QString text =
      decoder.decode(QByteArrayView(closed.data(), static_cast<qsizetype>(closed.size())));
  if (text.endsWith(QChar(u'\0'))) text.chop(1);
  const QByteArray utf8 = text.toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace vel::text
