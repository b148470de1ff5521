#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <utility>
#include <vector>

#include "frontends/terminal/screen_painter.h"
#include "machine/adapter.h"
#include "picture_rig.h"

namespace {

using frontends::terminal::ColourDepth;
using frontends::terminal::PixelMode;

// The screens of the first 300 steps of a picture run from the start values (the gauges
// climbing, the readouts changing, the heart's frames swapping), made once.
const std::vector<machine::Adapter>& PictureSteps() {
  static const std::vector<machine::Adapter> steps = [] {
    std::filesystem::current_path(CIRCULUS_SOURCE_DIR "/assets");  // where DISP4.BAS lies
    bench::PictureRig rig;
    std::vector<machine::Adapter> s{rig.pc.adapter};
    for (int i = 1; i < 300; ++i) {
      rig.step();
      s.push_back(rig.pc.adapter);
    }
    return s;
  }();
  return steps;
}

// After the last step, round again from the set-up screen, as a new run does (out of the
// timing: a new run draws the whole picture afresh, which is no step).
void NewRun(benchmark::State& state, frontends::terminal::ScreenPainter& painter, std::size_t& i) {
  state.PauseTiming();
  painter.paint(PictureSteps()[0]);
  i = 1;
  state.ResumeTiming();
}

void ByteCounters(benchmark::State& state, std::size_t bytes, std::size_t most) {
  state.counters["bytes_per_step"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  state.counters["most_bytes"] = static_cast<double>(most);
}

// A picture step's terminal work, hot: the changed text cells found, the new ones asked of chafa
// (few, once the cache holds the picture's cells), the cells diffed and the bytes of the update
// made; or, with pixels, the screen scaled and the changed tiles encoded. The run goes round its
// 299 steps; bytes per step is the size of the one write a step costs, most_bytes the largest.
void BM_TerminalPictureStep(benchmark::State& state) {
  const auto depth = static_cast<ColourDepth>(state.range(0));
  const auto pixels = static_cast<PixelMode>(state.range(1));
  const std::vector<machine::Adapter>& steps = PictureSteps();
  frontends::terminal::ScreenPainter painter(depth, pixels);
  painter.resize(static_cast<int>(state.range(2)), static_cast<int>(state.range(3)),
                 static_cast<int>(10 * state.range(2)), static_cast<int>(20 * state.range(3)));
  painter.paint(steps[0]);
  std::size_t i = 1, bytes = 0, most = 0;
  for (auto _ : state) {
    const std::string out = painter.paint(steps[i]);
    bytes += out.size();
    most = std::max(most, out.size());
    benchmark::DoNotOptimize(out.data());
    if (++i == steps.size()) NewRun(state, painter, i);
  }
  ByteCounters(state, bytes, most);
  state.counters["cells_asked"] = static_cast<double>(painter.symbolsAsked());
}
// Each colour depth in symbols, and truecolour's pixels in both protocols, at 80 x 25 and 160 x 50.
void PictureStepCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"depth", "pixels", "columns", "rows"});
  for (const auto& [columns, rows] : {std::pair{80, 25}, std::pair{160, 50}}) {
    for (const ColourDepth depth : {ColourDepth::Full, ColourDepth::Colours256, ColourDepth::Colours16,
                                    ColourDepth::Colours8, ColourDepth::None}) {
      b->Args({static_cast<int>(depth), static_cast<int>(PixelMode::Off), columns, rows});
    }
    for (const PixelMode pixels : {PixelMode::Sixel, PixelMode::Kitty}) {
      b->Args({static_cast<int>(ColourDepth::Full), static_cast<int>(pixels), columns, rows});
    }
  }
}
BENCHMARK(BM_TerminalPictureStep)->Apply(PictureStepCases)->Unit(benchmark::kMicrosecond);

// A paced run: between two steps the program sleeps for the pace (50 ms at the default 20 steps
// a second) while the machine does other work, so each step starts with its data out of the
// caches. Here other work is stood in for by a sweep over more memory than the caches hold, out
// of the timing; each step's terminal work is timed alone, and its mean, 95th percentile and
// largest reported (in microseconds), with the bytes.
void BM_TerminalPacedStepColdCaches(benchmark::State& state) {
  const auto depth = static_cast<ColourDepth>(state.range(0));
  const std::vector<machine::Adapter>& steps = PictureSteps();
  frontends::terminal::ScreenPainter painter(depth, PixelMode::Off);
  painter.resize(80, 25);
  painter.paint(steps[0]);
  std::vector<std::uint64_t> other(48u << 20 >> 3);  // 48 MB, beyond the last level of cache
  std::vector<double> micros;
  std::size_t i = 1, bytes = 0, most = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t k = 0; k < other.size(); k += 8) other[k] += k;
    benchmark::ClobberMemory();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const std::string out = painter.paint(steps[i]);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    bytes += out.size();
    most = std::max(most, out.size());
    benchmark::DoNotOptimize(out.data());
    if (++i == steps.size()) NewRun(state, painter, i);
  }
  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) {
    state.counters["mean_us"] = std::accumulate(micros.begin(), micros.end(), 0.0) / static_cast<double>(micros.size());
    state.counters["p95_us"] = micros[micros.size() * 95 / 100];
    state.counters["max_us"] = micros.back();
  }
  ByteCounters(state, bytes, most);
}
BENCHMARK(BM_TerminalPacedStepColdCaches)
    ->ArgName("depth")
    ->Arg(static_cast<int>(ColourDepth::Full))
    ->Iterations(299)  // the steps of one run
    ->Unit(benchmark::kMicrosecond);

// The whole picture drawn afresh at 80 x 25 (a start, a resume, a resize), from a cold cache
// of chafa's cells: what the cache saves every later step.
void BM_TerminalWholePicture(benchmark::State& state) {
  const machine::Adapter& screen = PictureSteps()[1];
  for (auto _ : state) {
    frontends::terminal::ScreenPainter painter(ColourDepth::Full, PixelMode::Off);
    painter.resize(80, 25);
    benchmark::DoNotOptimize(painter.paint(screen).data());
  }
}
BENCHMARK(BM_TerminalWholePicture)->Unit(benchmark::kMillisecond);

}  // namespace
