#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// One session of a Guyton sweep, as examples/guyton_curves.sh runs it: settle at rest, one
// change at the menu (the right heart's slope), settle again, the results rows to standard
// output. Started as its own process, as GNU parallel starts it.
pid_t StartSession(int slope) {
  const std::string keys = "{idle 290}S{wait}2{enter}" + std::to_string(slope) + "{enter}0{enter}{idle 1000}S{wait}";
  std::vector<std::string> args = {CIRCULUS_BINARY, "--headless", "--results", "-", "--keys", keys};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, CIRCULUS_BINARY, &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// Sessions a second with at most `range(0)` of them running at once: one core against all of
// this machine's. The sessions share nothing, so the rate grows with the cores until the
// machine (or its memory bandwidth) is full; across hosts it adds up host by host.
void BM_SweepSessions(benchmark::State& state) {
  const auto width = static_cast<std::size_t>(state.range(0));
  const int perIteration = static_cast<int>(2 * width);
  std::int64_t sessions = 0;
  for (auto _ : state) {
    std::size_t running = 0;
    int started = 0, failed = 0;
    while (started < perIteration || running > 0) {
      if (started < perIteration && running < width) {
        if (StartSession(20 + started % 101) < 0) {
          ++failed;
        } else {
          ++running;
        }
        ++started;
        continue;
      }
      int status = 0;
      if (::wait(&status) < 0) break;
      --running;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    if (failed > 0) state.SkipWithError("a session failed");
    sessions += perIteration;
  }
  state.counters["sessions_per_s"] = benchmark::Counter(static_cast<double>(sessions), benchmark::Counter::kIsRate);
  state.counters["at_once"] = static_cast<double>(width);
}
BENCHMARK(BM_SweepSessions)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
