#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool WriteProcFile(const char* Name, const std::string& Text) {
  const int fd = ::open(Name, O_WRONLY);
  if (fd < 0)
    return false;
  const bool written = ::write(fd, Text.data(), Text.size()) == static_cast<ssize_t>(Text.size());
  ::close(fd);
  return written;
}

// Full-disk tests mount small file systems, which takes an administrator's rights. A user without
// them gets a mount namespace of the tests' own, with the same user and group ids, and keeps no
// right from it but mounting. Where the system allows no such namespace, nothing changes. Only a
// process of one thread can enter one: this runs before anything starts a thread.
void EnterOwnMountNamespace() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct caps[2] = {};
  if (::syscall(SYS_capget, &header, caps) == 0 && (caps[0].effective & (1u << CAP_SYS_ADMIN)))
    return;
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
    return;
  WriteProcFile("/proc/self/setgroups", "deny");
  WriteProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1");
  WriteProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
  caps[0] = caps[1] = {};
  caps[0].effective = caps[0].permitted = 1u << CAP_SYS_ADMIN;
  ::syscall(SYS_capset, &header, caps);
}

bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci && std::strcmp(ci, "true") == 0;
}

// Under CI a skipped test is one that did not run where it has to: it fails the run, so that it
// is seen rather than counted as passed.
int SkippedUnderCi() {
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  int skipped = 0;
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const ::testing::TestInfo& test = *suite.GetTestInfo(t);
      if (test.result()->Skipped()) {
        std::fprintf(stderr, "Skipped under CI=true, which fails the run: %s.%s\n", suite.name(),
                     test.name());
        ++skipped;
      }
    }
  }
  return skipped;
}

} // namespace

int main(int argc, char** argv) {
  EnterOwnMountNamespace();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // A filter that no longer names a test must not pass for one that ran.
  if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    std::fprintf(stderr, "No test matches the filter.\n");
    return 1;
  }
  if (UnderCi() && SkippedUnderCi() > 0)
    return 1;
  return result;
}
