#include "runtime/qt/chinese_locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>
#include <string>

namespace vel::qt {

void PrepareChineseLocale() {
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  std::string flags;
  if (const char* given = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")) flags = given;
  if (flags.find("--lang=") == std::string::npos) {
    flags += flags.empty() ? "--lang=zh-CN" : " --lang=zh-CN";
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
  }
}

void LoadChineseTranslations() {
  static bool loaded = false;
  if (loaded || QCoreApplication::instance() == nullptr) return;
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
