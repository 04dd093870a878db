/*
 * Builds the site the web tests load from: the fixture pages are copied into a temporary folder,
 * the server file is written there as GBK bytes at wg/wg.txt, and velsite is started over that
 * folder. VEL_SITE is set to the site's base URL only once the site reports a port, and the build
 * stops unless both paths are defined.
 */
#include "tests/runtime/qt/test_site.h"

#include <QDir>
#include <QFile>

#include "runtime/text/gbk_text.h"

#ifndef VELSITE_PATH
#error "VELSITE_PATH must name the velsite executable"
#endif
#ifndef RUNTIME_TEST_PAGES
#error "RUNTIME_TEST_PAGES must name the folder of the fixture pages"
#endif

namespace vel::qt::testing {
namespace {

// True only when the file opens and every byte is written; a short write counts as failure.
bool WriteBytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
             static_cast<qint64>(bytes.size());
}

// Copy failures are ignored, and QFile::copy does not overwrite a file that is already there.
void CopyPages(const QString& from, const QString& to) {
  const QDir pages(from);
  for (const QString& name : pages.entryList(QDir::Files)) {
    QFile::copy(pages.filePath(name), QDir(to).filePath(name));
  }
}

}  // namespace

TestSite::TestSite()
    : serverFile_(text::Utf8ToGbk("[bb]\r\n版本号=2\r\n[Q2]\r\nm=农场助手\r\nbh=Q2\\农场.exe\r\n")) {
  const QString root = root_.path();
  CopyPages(QStringLiteral(RUNTIME_TEST_PAGES), root);
  QDir(root).mkpath(QStringLiteral("wg"));
  WriteBytes(root + QStringLiteral("/wg/wg.txt"), serverFile_);
  site_ = std::make_unique<VelSiteProcess>(VELSITE_PATH, root.toStdString());
  // With no port, Url would give port 0, so VEL_SITE stays unset and Ready() reports the failure.
  if (Ready()) siteSetting_ = std::make_unique<ScopedEnv>("VEL_SITE", Url(""));
}

}  // namespace vel::qt::testing
