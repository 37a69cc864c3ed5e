#pragma once
// A folder in which no file can be created for the length of a test.
#include <QString>

#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Takes away the right to create files in a folder, also from root (whom permissions do not
// stop) by making the folder immutable; tells when neither is possible here.
class TUnwritableFolder {
public:
  explicit TUnwritableFolder(const QString& Path) : FPath(Path.toStdString()) {
    ::chmod(FPath.c_str(), 0555);
    if (::access(FPath.c_str(), W_OK) != 0)
      return;
    FImmutable = SetImmutable(true);
  }
  ~TUnwritableFolder() {
    if (FImmutable)
      SetImmutable(false);
    ::chmod(FPath.c_str(), 0755);
  }
  bool Active() const {
    const std::string probe = FPath + "/probe";
    const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0)
      return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
  }

private:
  bool SetImmutable(bool On) const {
    const int fd = ::open(FPath.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
      return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = On ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }

  std::string FPath;
  bool FImmutable = false;
};

