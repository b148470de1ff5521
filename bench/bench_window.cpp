#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/program.h"
#include "frontends/shared/driver.h"
#include "frontends/window/video_start.h"
#include "frontends/window/window_device.h"

// The window front-end's costs: a frame at 1280 x 960 in each mode, the processor used while
// waiting at the menu, the time to the first frame and the program's peak memory. With no
// display the figures are those of SDL's dummy driver and software renderer.

namespace {

using frontends::window::WindowDevice;

void ChooseDrivers() {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// The window under the driver, unpaced (so that a poll returns at once).
struct Opened {
  WindowDevice* window = nullptr;
  std::unique_ptr<frontends::Driver> driver;
};

Opened Open(std::string& error) {
  ChooseDrivers();
  if (!frontends::window::StartVideo(error)) return {};
  frontends::window::WindowSettings settings;
  auto device = WindowDevice::Open(settings, error);
  if (!device) return {};
  Opened opened{device.get(), nullptr};
  opened.driver = std::make_unique<frontends::Driver>(std::move(device), frontends::KeyScript{}, 0);
  return opened;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// One window for the benchmarks that only use it, opened once (reopening a display over and
// over within one process is not what the program does, and some X servers refuse it).
Opened shared;
std::string sharedError;
bool sharedTried = false;

Opened* Shared(std::string& error) {
  if (!sharedTried) {
    sharedTried = true;
    shared = Open(sharedError);
  }
  error = sharedError;
  return shared.driver ? &shared : nullptr;
}

void CloseShared() {
  shared = {};
  sharedTried = false;
  SDL_Quit();
}

// One frame drawn and shown at 1280 x 960: the renderer's image, the cursor mark, the
// whole-number enlargement and the smoothed last stretch, and showing it.
void BM_Frame(benchmark::State& state) {
  std::string error;
  Opened* opened = Shared(error);
  if (opened == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  WindowDevice* fe = opened->window;
  SDL_SetWindowSize(SDL_GetWindowFromID(fe->window().id()), 1280, 960);
  SDL_PumpEvents();
  machine::Adapter a;
  const int mode = static_cast<int>(state.range(0));
  a.setMode(mode < 2    ? machine::ScreenMode::Text
            : mode == 2 ? machine::ScreenMode::Graphics320
                        : machine::ScreenMode::Graphics640);
  a.setColumns(mode == 1 || mode == 2 ? 40 : 80);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) a.setCell(r, c, static_cast<std::uint8_t>('!' + (r * c) % 90));
  }
  for (std::size_t i = 0; i < a.video().size(); ++i) a.setVideoByte(i, static_cast<std::uint8_t>(i * 37));
  a.setCursorVisible(true);
  for (auto _ : state) fe->window().present(a);
  const auto v = fe->window().viewport();
  state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + "/" + fe->window().rendererName() + " " +
                 std::to_string(v.w) + "x" + std::to_string(v.h));
}
BENCHMARK(BM_Frame)->DenseRange(0, 3)->ArgName("text80_text40_g320_g640")->Unit(benchmark::kMillisecond);

// Waiting at the menu: 2 s of the driver's wait with no key coming, and the processor time it
// took.
void BM_IdleAtMenu(benchmark::State& state) {
  std::string error;
  Opened* opened = Shared(error);
  if (opened == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  app::Program p(machine::ClockKind::Real);
  p.pc.frontEnd = opened->driver.get();
  p.pc.waitUntil(p.pc.clock.now() + 100);  // the first frame out of the way
  double cpu = 0;
  for (auto _ : state) {
    const double before = CpuSeconds();
    p.pc.waitUntil(p.pc.clock.now() + 2000);
    cpu = CpuSeconds() - before;
  }
  state.counters["cpu_percent_of_core"] = cpu / 2.0 * 100.0;
  p.pc.frontEnd = nullptr;
}
BENCHMARK(BM_IdleAtMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

// From nothing to the first frame shown: video, window, renderer, sound, the program's data.
void BM_StartToFirstFrame(benchmark::State& state) {
  CloseShared();  // from nothing: no video started yet
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    Opened fe = Open(error);
    if (!fe.driver) {
      state.SkipWithError(error.c_str());
      return;
    }
    auto p = std::make_unique<app::Program>(machine::ClockKind::Real);
    p->pc.frontEnd = fe.driver.get();
    p->pc.pollKey();  // the first look shows the first frame
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    p->pc.frontEnd = nullptr;
    fe = {};
    SDL_Quit();
  }
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The peak memory of the program itself in a window: a run stopped, the results screen, a
// second run of 200 steps at full speed.
void BM_PeakMemory(benchmark::State& state) {
  ChooseDrivers();
  std::error_code ec;
  const auto bin = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "circulus";
  if (!std::filesystem::exists(bin)) {
    state.SkipWithError(("no program at " + bin.string()).c_str());
    return;
  }
  long peakKb = 0;
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(bin.parent_path().c_str()) != 0) _exit(126);
      alarm(30);  // a session that never ends (a picture error waiting for a key) is ended
      execl(bin.c_str(), bin.c_str(), "--window", "--speed", "0", "--keys", "S0{enter}", "--max-steps", "200",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not end cleanly");
      return;
    }
    peakKb = u.ru_maxrss;
  }
  state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
