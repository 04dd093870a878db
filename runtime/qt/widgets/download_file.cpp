/*
 * Holds the part-file helpers. PartFilePath picks an unused hidden name beside the target,
 * PlacePartFile renames the part onto the target, RemovePartFile deletes it, and SizeText formats
 * byte counts.
 */
#include "runtime/qt/widgets/download_file.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace vel::qt {
namespace {

std::filesystem::path NativePath(const QString& path) {
  // UTF-16 keeps non-Latin characters in the filesystem path.
  return std::filesystem::path(path.toStdU16String());
}

}  // namespace

QString PartFilePath(const QString& target) {
  const QFileInfo info(target);
  const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName();
  QString candidate = stem + QStringLiteral(".part");
  // A dangling symlink does not count as existing, but isSymLink still skips it. For example,
  // "/d/a.zip" gives "/d/.a.zip.part", and if that path is taken, "/d/.a.zip.1.part".
  for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n) {
    candidate = stem + QStringLiteral(".%1.part").arg(n);
  }
  return candidate;
}

bool PlacePartFile(const QString& part, const QString& target) {
  // A directory at the target is refused before any rename.
  if (QFileInfo(target).isDir()) return false;
  std::error_code error;
  std::filesystem::rename(NativePath(part), NativePath(target), error);
  return !error;
}

void RemovePartFile(const QString& part) {
  if (!part.isEmpty()) QFile::remove(part);
}

QString SizeText(qint64 bytes) {
  if (bytes < 1024) return QStringLiteral("%1 B").arg(bytes);
  static const char* const units[] = {"KB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes) / 1024.0;
  int unit = 0;
  // The unit stops at TB. For example, 1536 bytes gives "1.5 KB" and 3 × 1024³ bytes gives "3.0
  // GB".
  while (value >= 1024.0 && unit < 3) {
    value /= 1024.0;
    ++unit;
  }
  return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(QLatin1String(units[unit]));
}

}  // namespace vel::qt
