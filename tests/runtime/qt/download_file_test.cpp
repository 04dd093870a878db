// The part file of a download: never a file the user already has, moved
// onto the chosen name whole, and never onto a folder.
#include "runtime/qt/widgets/download_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vel::qt {
namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // An ASSERT in a void helper ends only Write; the file is flushed and closed when QFile goes out
  // of scope.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray Read(const QString& path) {
  QFile file(path);
  // A file that can't be opened reads as "missing", which differs from every content these tests
  // write.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

TEST(DownloadFileTest, APartFileNeverTakesTheNameOfAFileThatIsThere) {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("存档.dat"));
  // The part file is the target's name with a leading dot and ".part"; with ".存档.dat.part" and
  // ".存档.dat.1.part" taken, the next number, 2, is used.
  EXPECT_EQ(PartFilePath(target), dir.filePath(QStringLiteral(".存档.dat.part")));
  Write(dir.filePath(QStringLiteral(".存档.dat.part")), "mine");
  Write(dir.filePath(QStringLiteral(".存档.dat.1.part")), "mine too");
  EXPECT_EQ(PartFilePath(target), dir.filePath(QStringLiteral(".存档.dat.2.part")));
}

TEST(DownloadFileTest, APartFileReplacesTheTargetWholeButNeverAFolder) {
  QTemporaryDir dir;
  const QString part = dir.filePath(".a.part");
  const QString target = dir.filePath("a");
  Write(part, "new");
  Write(target, "old");
  ASSERT_TRUE(PlacePartFile(part, target));
  EXPECT_EQ(Read(target), "new");
  // Placing moves the part file: afterwards only the target exists, holding the new bytes.
  EXPECT_FALSE(QFile::exists(part));

  const QString folder = dir.filePath("folder");
  ASSERT_TRUE(QDir().mkdir(folder));
  Write(part, "new");
  // A folder is never replaced; the part file stays until RemovePartFile deletes it.
  EXPECT_FALSE(PlacePartFile(part, folder));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  RemovePartFile(part);
  EXPECT_FALSE(QFile::exists(part));
}

TEST(DownloadFileTest, SizesReadAsAUserReadsThem) {
  // Worked: 1536 / 1024 = 1.5 KB; 3355443 / 1048576 is about 3.19999, shown as 3.2 MB; TB is the
  // largest unit, so 5 << 50 bytes reads 5120.0 TB.
  const std::pair<qint64, const char*> cases[] = {
      {0, "0 B"},          {1023, "1023 B"},         {1024, "1.0 KB"},
      {1536, "1.5 KB"},    {1048576, "1.0 MB"},      {3355443, "3.2 MB"},
      {1181116006, "1.1 GB"}, {5LL << 40, "5.0 TB"}, {5LL << 50, "5120.0 TB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeText(bytes).toStdString(), text) << bytes;
}

}  // namespace
}  // namespace vel::qt
