#pragma once
// A file system of a few kilobytes of its own, mounted for the length of a test, that can be
// filled to the last byte.
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class TSmallDisk {
public:
  // Options: the tmpfs mount options ("nr_inodes=N" limits the files it can ever hold).
  explicit TSmallDisk(const QString& MountPoint, const std::string& Options = "size=64k")
      : FPath(MountPoint.toStdString()) {
    FMounted = ::mount("tmpfs", FPath.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, Options.c_str()) == 0;
    if (!FMounted)
      FReason = std::strerror(errno);
  }
  ~TSmallDisk() {
    if (FMounted)
      ::umount2(FPath.c_str(), MNT_DETACH);
  }
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;

  bool Mounted() const { return FMounted; }
  // Why the file system could not be mounted (mounting takes an administrator's rights, which
  // the tests of an ordinary user have in a mount namespace of their own where the system allows).
  const std::string& Reason() const { return FReason; }

  // Takes every free byte with a file of its own; true once nothing more can be written.
  bool Fill() const {
    const int fd = ::open((FPath + "/filler").c_str(), O_CREAT | O_WRONLY | O_APPEND, 0644);
    if (fd < 0)
      return false;
    const char block[4096] = {};
    for (size_t chunk = sizeof block; chunk > 0; chunk /= 2)
      while (::write(fd, block, chunk) == static_cast<ssize_t>(chunk)) {
      }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
  }

private:
  std::string FPath;
  bool FMounted = false;
  std::string FReason;
};
