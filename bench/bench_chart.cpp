#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/program.h"
#include "chart/chart_model.h"
#include "chart/drawing/chart_canvas.h"
#include "frontends/shared/driver.h"
#include "frontends/window/video_start.h"
#include "frontends/window/window_device.h"

// The live chart's costs: a step drawn into the canvas at 480 x 1080, a frame of the window at
// 1920 x 1080 with and without the chart beside the picture, and the processor a paced run
// takes with and without it. With no display the figures are those of SDL's dummy driver.

namespace {

chart::StepShown Step(std::uint64_t s) {
  chart::StepValues v{};
  const float t = static_cast<float>(s);
  v[chart::IndexOf(chart::Column::SAP)] = 92.9f + 4 * std::sin(t / 7);
  v[chart::IndexOf(chart::Column::PAP)] = 15.2f + std::sin(t / 5);
  v[chart::IndexOf(chart::Column::RAP)] = 2.1f + 0.1f * std::sin(t / 9);
  v[chart::IndexOf(chart::Column::PVP)] = 7.2f;
  v[chart::IndexOf(chart::Column::RF)] = 91.4f + std::sin(t / 11);
  v[chart::IndexOf(chart::Column::LF)] = 91.4f - std::sin(t / 11);
  return {s, 1, static_cast<unsigned>(s % 299 + 1), v};
}

// One step into the model and the canvas brought up to it: the new pieces of line and the
// current values, and, every 300 steps, the whole frame when the time window turns.
void BM_ChartStep(benchmark::State& state) {
  chart::ChartModel model;
  chart::drawing::ChartCanvas canvas(480, 1080);
  std::uint64_t s = 0;
  model.take(chart::RunStarted{0, 1, "OFF", {}});
  canvas.draw(model);
  for (auto _ : state) {
    model.take(Step(s++));
    canvas.draw(model);
  }
}
BENCHMARK(BM_ChartStep)->Unit(benchmark::kMillisecond);

// The whole chart drawn afresh (a scale grew, the window turned, the room changed).
void BM_ChartWholeFrame(benchmark::State& state) {
  chart::ChartModel model;
  for (std::uint64_t s = 0; s < 590; ++s) model.take(Step(s));
  chart::drawing::ChartCanvas canvas(480, 1080);
  for (auto _ : state) {
    model.toggle();
    model.toggle();
    canvas.draw(model);
  }
}
BENCHMARK(BM_ChartWholeFrame)->Unit(benchmark::kMillisecond);

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A window with its own chart model (or none), under the driver.
struct Opened {
  std::unique_ptr<chart::ChartModel> model;
  frontends::window::WindowDevice* window = nullptr;
  std::unique_ptr<frontends::Driver> driver;
};

Opened Open(bool withChart, const char* keys, unsigned speed, std::string& error) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Opened o;
  if (!frontends::window::StartVideo(error)) return o;
  if (withChart) o.model = std::make_unique<chart::ChartModel>();
  frontends::window::WindowSettings settings;
  settings.chart = o.model.get();
  auto device = frontends::window::WindowDevice::Open(settings, error);
  if (!device) return o;
  o.window = device.get();
  SDL_SetWindowSize(SDL_GetWindowFromID(o.window->window().id()), 1920, 1080);
  SDL_PumpEvents();
  auto script = frontends::KeyScript::Parse(keys, error);
  o.driver = std::make_unique<frontends::Driver>(std::move(device), std::move(*script), speed);
  return o;
}

// A frame of the picture screen at 1920 x 1080 after one step: the picture alone (0), or with
// the chart beside it (1); the step changes what a run's step changes on the picture (the
// gauges' area and two readouts), and the frame draws only that, or everything (whole = 1), as
// after a change of the window's size.
void BM_FrameBesidePicture(benchmark::State& state) {
  std::string error;
  Opened o = Open(state.range(0) != 0, "", 0, error);
  if (!o.driver) {
    state.SkipWithError(error.c_str());
    SDL_Quit();
    return;
  }
  const bool whole = state.range(1) != 0;
  machine::Adapter a;
  a.setMode(machine::ScreenMode::Graphics320);
  for (std::size_t i = 0; i < a.video().size(); ++i) a.setVideoByte(i, static_cast<std::uint8_t>(i * 37));
  std::uint64_t s = 0;
  for (auto _ : state) {
    const auto c = static_cast<std::uint8_t>(s % 4);
    for (int y = 70; y < 109; ++y) {
      for (int x = 130; x < 230; ++x) a.setPixel(x, y, static_cast<std::uint8_t>((x + y + c) % 4));
    }
    for (int y = 160; y < 168; ++y) {
      for (int x = 64; x < 70; ++x) a.setPixel(x, y + (y >= 164 ? 16 : 0), c);
    }
    if (o.model) o.model->take(Step(s));
    ++s;
    if (whole) o.window->window().invalidate();
    o.window->window().present(a);
  }
  state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + (o.model ? " with the chart" : " picture alone") +
                 (whole ? ", whole" : ""));
  o = {};
  SDL_Quit();
}
BENCHMARK(BM_FrameBesidePicture)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"chart", "whole"})
    ->Unit(benchmark::kMillisecond);

// A run paced at 20 steps a second for 5 s of the program in a 1920 x 1080 window, and the
// processor it took, without (0) and with (1) the chart.
void BM_PacedRun(benchmark::State& state) {
  double cpu = 0;
  for (auto _ : state) {
    std::string error;
    Opened o = Open(state.range(0) != 0, "{idle 200}S", 20, error);
    if (!o.driver) {
      state.SkipWithError(error.c_str());
      SDL_Quit();
      return;
    }
    app::Program p(machine::ClockKind::Real);
    if (o.model) p.events.listen([&o](const chart::SessionEvent& e) { o.model->take(e); });
    p.pc.frontEnd = o.driver.get();
    p.maxSteps = 100;
    const double before = CpuSeconds();
    try {
      app::RunProgram(p);
    } catch (const machine::ProgramEnd&) {
    }
    cpu = CpuSeconds() - before;
    p.pc.frontEnd = nullptr;
    o = {};
    SDL_Quit();
  }
  state.counters["cpu_percent_of_core"] = cpu / 5.0 * 100.0;
}
BENCHMARK(BM_PacedRun)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
