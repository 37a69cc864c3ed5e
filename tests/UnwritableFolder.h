#pragma once
// A folder in which no file can be created, or a file that cannot be written, for the length of
// a test.
#include <QString>

#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Sets or clears the immutable flag, which stops root too (whom permissions do not stop);
// false where the file system or the user's rights refuse it.
inline bool SetImmutable(const std::string& Path, bool On) {
  const int fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0)
    return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = On ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

// Takes away a right from a file or folder by its permissions, and where they do not bind this
// user by making it immutable; tells when neither is possible here.
class TUnwritablePath {
public:
  TUnwritablePath(const QString& Path, mode_t Locked, mode_t Unlocked)
      : FPath(Path.toStdString()), FUnlocked(Unlocked) {
    ::chmod(FPath.c_str(), Locked);
    if (::access(FPath.c_str(), W_OK) == 0)
      FImmutable = SetImmutable(FPath, true);
  }
  ~TUnwritablePath() {
    if (FImmutable)
      SetImmutable(FPath, false);
    ::chmod(FPath.c_str(), FUnlocked);
  }
  TUnwritablePath(const TUnwritablePath&) = delete;
  TUnwritablePath& operator=(const TUnwritablePath&) = delete;

protected:
  std::string FPath;

private:
  mode_t FUnlocked;
  bool FImmutable = false;
};

class TUnwritableFolder : public TUnwritablePath {
public:
  explicit TUnwritableFolder(const QString& Path) : TUnwritablePath(Path, 0555, 0755) {}
  bool Active() const {
    const std::string probe = FPath + "/probe";
    const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0)
      return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
  }
};

class TUnwritableFile : public TUnwritablePath {
public:
  explicit TUnwritableFile(const QString& Path) : TUnwritablePath(Path, 0444, 0644) {}
  bool Active() const {
    const int fd = ::open(FPath.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0)
      return true;
    ::close(fd);
    return false;
  }
};
