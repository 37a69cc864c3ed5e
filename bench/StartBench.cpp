// The start bench: the time from exec to the first paint of the program's frame, against the
// same time of a plain Qt main window, started in turn on the same display.
//   tumbel_start_bench [--rounds N] <peer> <program> [<program>...]
// Each start runs with TUMBEL_FIRST_PAINT_MARK set and is ended as soon as it reports its first
// paint; nothing runs to its own end, so the program writes no settings.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int WarmUpRounds = 3;
constexpr int DefaultRounds = 40;
constexpr int StartTimeoutMilliseconds = 20000;
const char* const MarkPrefix = "first-paint ";

long long MonotonicNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The child's environment: the caller's, with the mark asked for.
std::vector<char*> MarkedEnvironment() {
  static char mark[] = "TUMBEL_FIRST_PAINT_MARK=1";
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "TUMBEL_FIRST_PAINT_MARK=", 24) != 0)
      env.push_back(*e);
  env.push_back(mark);
  env.push_back(nullptr);
  return env;
}

// Reads the child's output until its mark; the mark's time, or throws when the child ends or
// stays silent too long.
long long ReadMark(int Fd, const std::string& Program) {
  std::string seen;
  char buffer[4096];
  const long long deadline = MonotonicNanoseconds() + StartTimeoutMilliseconds * 1000000LL;
  for (;;) {
    const size_t at = seen.find(MarkPrefix);
    if (at != std::string::npos && seen.find('\n', at) != std::string::npos)
      return std::atoll(seen.c_str() + at + std::strlen(MarkPrefix));
    const long long left = (deadline - MonotonicNanoseconds()) / 1000000;
    pollfd p{Fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
      throw std::runtime_error(Program + ": no first paint reported in time");
    const ssize_t n = read(Fd, buffer, sizeof buffer);
    if (n <= 0)
      throw std::runtime_error(Program + ": ended before its first paint");
    seen.append(buffer, static_cast<size_t>(n));
  }
}

// A program to start: its path and at most one argument.
struct TContender {
  std::string Name;
  std::string Path;
  std::string Argument;
  std::vector<double> Times;
};

TContender ParseContender(const std::string& Text) {
  TContender c;
  const size_t space = Text.find(' ');
  c.Path = Text.substr(0, space);
  c.Argument = space == std::string::npos ? std::string() : Text.substr(space + 1);
  // The file and its folder: programs of two builds tell apart.
  const size_t slash = c.Path.find_last_of('/');
  const size_t folder = slash == std::string::npos ? std::string::npos
                        : slash == 0               ? 0
                                                   : c.Path.find_last_of('/', slash - 1);
  c.Name = (folder == std::string::npos ? c.Path : c.Path.substr(folder + 1)) +
           (c.Argument.empty() ? "" : " " + c.Argument);
  return c;
}

// Milliseconds from exec to the first paint of one start.
double TimeStart(TContender& Contender) {
  int out[2];
  if (pipe(out) != 0)
    throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> env = MarkedEnvironment();
  std::vector<char*> argv = {Contender.Path.data()};
  if (!Contender.Argument.empty())
    argv.push_back(Contender.Argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const long long started = MonotonicNanoseconds();
  const int spawned =
      posix_spawn(&pid, Contender.Path.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    throw std::runtime_error(Contender.Name + ": cannot be started");
  }
  long long painted = 0;
  try {
    painted = ReadMark(out[0], Contender.Name);
  } catch (...) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(out[0]);
    throw;
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(out[0]);
  return static_cast<double>(painted - started) / 1e6;
}

double Quantile(std::vector<double> Values, double Q) {
  std::sort(Values.begin(), Values.end());
  const double at = Q * static_cast<double>(Values.size() - 1);
  const size_t below = static_cast<size_t>(at);
  const size_t above = std::min(below + 1, Values.size() - 1);
  return Values[below] + (Values[above] - Values[below]) * (at - static_cast<double>(below));
}

} // namespace

int main(int argc, char** argv) {
  int rounds = DefaultRounds;
  std::vector<TContender> contenders;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++i]));
    else
      contenders.push_back(ParseContender(argv[i]));
  }
  if (contenders.size() < 2) {
    std::fprintf(stderr,
                 "usage: %s [--rounds N] <peer> <program> [<program>...]\n"
                 "  each \"<path> [argument]\"; every program is set against the peer\n",
                 argv[0]);
    return 2;
  }
  const size_t n = contenders.size();
  try {
    for (int round = -WarmUpRounds; round < rounds; ++round)
      // Each round starts with the next one, so that none always finds the display settled.
      for (size_t k = 0; k < n; ++k) {
        TContender& c = contenders[(static_cast<size_t>(round + WarmUpRounds) + k) % n];
        const double ms = TimeStart(c);
        if (round >= 0)
          c.Times.push_back(ms);
      }
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "%s\n", Error.what());
    return 1;
  }
  const TContender& peer = contenders.front();
  std::printf("Exec to first paint in ms, %d rounds; over peer: median over the peer's median, "
              "and the median of the rounds' ratios\n",
              rounds);
  std::printf("%-34s%10s%10s%10s%10s%12s%12s\n", "", "median", "25%", "75%", "fastest", "over peer",
              "per round");
  for (const TContender& c : contenders) {
    std::vector<double> ratios;
    for (size_t r = 0; r < c.Times.size(); ++r)
      ratios.push_back(c.Times[r] / peer.Times[r]);
    std::printf("%-34s%10.1f%10.1f%10.1f%10.1f%12.3f%12.3f\n", c.Name.c_str(),
                Quantile(c.Times, 0.5), Quantile(c.Times, 0.25), Quantile(c.Times, 0.75),
                Quantile(c.Times, 0.0), Quantile(c.Times, 0.5) / Quantile(peer.Times, 0.5),
                Quantile(ratios, 0.5));
  }
  return 0;
}
