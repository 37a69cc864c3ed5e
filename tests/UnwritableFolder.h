#pragma once
// A folder in which no file can be created, or a file that cannot be written, for the length of
// a test; and the rights that let an administrator past file permissions, laid down meanwhile.
#include <QString>

#include <string>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Lays down, for the calling thread, the rights that override file permissions, so that they
// bind an administrator (CI runs the tests as root) as they bind anyone else; takes them up again
// at the end. Access checks are made to use the lowered rights too: for root the kernel otherwise
// checks with all the rights root may take up.
class TWithoutFileRights {
public:
  TWithoutFileRights() {
    FSaved = Capabilities(FCaps);
    FSecureBits = ::prctl(PR_GET_SECUREBITS);
    if (FSecureBits >= 0)
      ::prctl(PR_SET_SECUREBITS, static_cast<unsigned long>(FSecureBits) | SECBIT_NO_SETUID_FIXUP);
    if (!FSaved)
      return;
    __user_cap_data_struct lowered[2] = {FCaps[0], FCaps[1]};
    lowered[0].effective &= ~kFileRights;
    SetCapabilities(lowered);
  }
  ~TWithoutFileRights() {
    if (FSaved)
      SetCapabilities(FCaps);
    if (FSecureBits >= 0)
      ::prctl(PR_SET_SECUREBITS, static_cast<unsigned long>(FSecureBits));
  }
  TWithoutFileRights(const TWithoutFileRights&) = delete;
  TWithoutFileRights& operator=(const TWithoutFileRights&) = delete;

private:
  static constexpr __u32 kFileRights = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) |
                                       (1u << CAP_FOWNER) | (1u << CAP_LINUX_IMMUTABLE);

  static bool Capabilities(__user_cap_data_struct (&Caps)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, Caps) == 0;
  }
  static void SetCapabilities(__user_cap_data_struct (&Caps)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    ::syscall(SYS_capset, &header, Caps);
  }

  __user_cap_data_struct FCaps[2] = {};
  bool FSaved = false;
  int FSecureBits = -1;
};

// Takes away a right from a file or folder by its permissions, which bind every user while the
// rights above are laid down.
class TUnwritablePath {
public:
  TUnwritablePath(const QString& Path, mode_t Locked, mode_t Unlocked)
      : FPath(Path.toStdString()), FUnlocked(Unlocked) {
    ::chmod(FPath.c_str(), Locked);
  }
  ~TUnwritablePath() { ::chmod(FPath.c_str(), FUnlocked); }
  TUnwritablePath(const TUnwritablePath&) = delete;
  TUnwritablePath& operator=(const TUnwritablePath&) = delete;

protected:
  std::string FPath;

private:
  TWithoutFileRights FWithoutRights;
  mode_t FUnlocked;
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
