/*
 * Installs Qt's and the web engine's zh_CN translators once per run, each parented to the
 * application object.
 */
#include "runtime/qt/chinese_locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vel::qt {

void LoadChineseTranslations() {
  static bool loaded = false;
  if (loaded || QCoreApplication::instance() == nullptr) return;
  // The flag is set only once an application exists, so a call made too early still lets a later
  // call load.
  loaded = true;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* catalog : {"qtbase_zh_CN", "qtwebengine_zh_CN"}) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QString::fromLatin1(catalog), folder)) {
      QCoreApplication::installTranslator(translator);
    } else {
      delete translator;
    }
  }
}

}  // namespace vel::qt
