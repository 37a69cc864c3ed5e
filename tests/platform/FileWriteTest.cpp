#include "FileWrite.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray ReadAll(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Kilobytes of content print as bytes one by one: tell what differs by its size.
::testing::AssertionResult Holds(const QString& Path, const QByteArray& Expected) {
  const QByteArray held = ReadAll(Path);
  if (held == Expected)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the file holds " << held.size() << " bytes, not the "
                                       << Expected.size() << " expected";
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

// Content made piece by piece: a full disk, a disk too small for it and a cancel each leave the
// old file byte for byte and nothing beside it, whether the pieces fail at once, half way or only
// at the last flush.
TEST(FileWriteTest, AStreamedWriteThatFailsOrGivesUpLeavesTheOldFileAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("disk")));
  const QString mountPoint = dir.filePath(QStringLiteral("disk"));
  TSmallDisk disk(mountPoint);
  if (!disk.Mounted())
    GTEST_SKIP() << "cannot mount a small file system here: " << disk.Reason();
  const QString path = mountPoint + QStringLiteral("/sound.wav");
  const QByteArray before(3000, 'a');
  ASSERT_TRUE(ReplaceFileContent(path, before));

  const auto pieces = [](int Count, int Size, bool GiveUp) {
    return [=](TContentWriter& Writer) {
      const QByteArray piece(Size, 'b');
      for (int i = 0; i < Count; ++i)
        if (!Writer.Write(piece.constData(), piece.size()))
          return false;
      return !GiveUp;
    };
  };
  struct Case {
    const char* Name;
    bool Fill;
    std::function<bool(TContentWriter&)> Produce;
    TReplaceResult Expected;
  };
  const Case cases[] = {
      {"a few bytes onto a full disk fail at the flush", true, pieces(3, 100, false),
       TReplaceResult::NotWritten},
      {"large pieces onto a full disk", true, pieces(4, 40000, false), TReplaceResult::NotWritten},
      {"more than the disk holds, small pieces", false, pieces(200, 1000, false),
       TReplaceResult::NotWritten},
      {"more than the disk holds, large pieces", false, pieces(10, 30000, false),
       TReplaceResult::NotWritten},
      {"given up", false, pieces(3, 1000, true), TReplaceResult::Cancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QFile::remove(mountPoint + QStringLiteral("/filler"));
    if (c.Fill) {
      ASSERT_TRUE(disk.Fill());
    }
    EXPECT_EQ(ReplaceFileContent(path, c.Produce), c.Expected);
    EXPECT_TRUE(Holds(path, before));
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden).size(), c.Fill ? 2 : 1)
        << QDir(mountPoint).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
  }
  QFile::remove(mountPoint + QStringLiteral("/filler"));
  EXPECT_EQ(ReplaceFileContent(path, pieces(2, 1000, false)), TReplaceResult::Written);
  EXPECT_TRUE(Holds(path, QByteArray(2000, 'b')));
}

// With no inode to spare the write goes in place: a failure or a cancel there puts the old
// content back; a file that cannot be opened at all is told apart from one that took no bytes.
TEST(FileWriteTest, AStreamedWriteInPlacePutsTheOldContentBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("disk")));
  const QString mountPoint = dir.filePath(QStringLiteral("disk"));
  TSmallDisk disk(mountPoint, "size=64k,nr_inodes=3");
  if (!disk.Mounted())
    GTEST_SKIP() << "cannot mount a small file system here: " << disk.Reason();
  const QString path = mountPoint + QStringLiteral("/sound.wav");
  const QByteArray before(3000, 'a');
  ASSERT_TRUE(ReplaceFileContent(path, before));
  ASSERT_TRUE(disk.Fill());

  const QByteArray large(200 * 1024, 'b');
  EXPECT_EQ(ReplaceFileContent(path,
                               [&](TContentWriter& Writer) {
                                 return Writer.Write(large.constData(), large.size());
                               }),
            TReplaceResult::NotWritten);
  EXPECT_TRUE(Holds(path, before));
  EXPECT_EQ(ReplaceFileContent(path,
                               [](TContentWriter& Writer) {
                                 Writer.Write("cc", 2);
                                 return false;
                               }),
            TReplaceResult::Cancelled);
  EXPECT_TRUE(Holds(path, before));
  EXPECT_EQ(ReplaceFileContent(mountPoint + QStringLiteral("/new.wav"),
                               [](TContentWriter&) { return true; }),
            TReplaceResult::NotCreated);
}

TEST(FileWriteTest, SameFileSeesThroughLinksAndDots) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("r.txt"));
  ASSERT_TRUE(ReplaceFileContent(file, "x"));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
  ASSERT_TRUE(QFile::link(file, dir.filePath(QStringLiteral("link.txt"))));
  EXPECT_TRUE(SameFile(file, dir.filePath(QStringLiteral("link.txt"))));
  EXPECT_TRUE(SameFile(file, dir.filePath(QStringLiteral("sub/../r.txt"))));
  EXPECT_FALSE(SameFile(file, dir.filePath(QStringLiteral("sub/r.txt"))));
  EXPECT_TRUE(SameFile(dir.filePath(QStringLiteral("new.wav")),
                       dir.filePath(QStringLiteral("sub/../new.wav"))))
      << "a file yet to be written";
}

} // namespace
