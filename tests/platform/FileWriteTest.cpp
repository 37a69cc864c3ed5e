#include "FileWrite.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A disk that can hold no further file makes the write go in place; a new text larger than the
// free space then fails halfway, after the old one was truncated.
TEST(FileWriteTest, AFailedWriteInPlacePutsTheOldContentBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("disk")));
  const QString mountPoint = dir.filePath(QStringLiteral("disk"));
  // The root folder, the file and the filler take every inode there is.
  TSmallDisk disk(mountPoint, "size=64k,nr_inodes=3");
  if (!disk.Mounted())
    GTEST_SKIP() << "cannot mount a small file system here: " << disk.Reason();
  const QString path = mountPoint + QStringLiteral("/radiogram.txt");
  const QByteArray before(3000, 'a');
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(before), before.size());
  }
  ASSERT_TRUE(disk.Fill());

  EXPECT_FALSE(ReplaceFileContent(path, QByteArray(200 * 1024, 'b')));
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_TRUE(ReplaceFileContent(path, QByteArray(100, 'c'))) << "a text that fits is written";
  EXPECT_EQ(ReadAll(path), QByteArray(100, 'c'));
}

} // namespace
