#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "frontends/terminal/screen_painter.h"
#include "machine/adapter.h"
#include "picture_rig.h"

namespace {

using frontends::terminal::ColourDepth;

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

// A picture step's terminal work at 80 x 25 in symbol mode: the changed text cells found, the
// new ones asked of chafa (few, once the cache holds the picture's cells), the cells diffed and
// the bytes of the update made. The run goes round its 300 steps; bytes per step is the size of
// the one write a step costs.
void BM_TerminalPictureStep(benchmark::State& state) {
  const auto depth = static_cast<ColourDepth>(state.range(0));
  const std::vector<machine::Adapter>& steps = PictureSteps();
  frontends::terminal::ScreenPainter painter(depth, frontends::terminal::PixelMode::Off);
  painter.resize(80, 25);
  painter.paint(steps[0]);
  std::size_t i = 1;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = painter.paint(steps[i]);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
    // Round again from the set-up screen, as a new run does.
    i = i + 1 < steps.size() ? i + 1 : 0;
  }
  state.counters["bytes_per_step"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  state.counters["cells_asked"] = static_cast<double>(painter.symbolsAsked());
}
BENCHMARK(BM_TerminalPictureStep)
    ->ArgName("depth")
    ->Arg(static_cast<int>(ColourDepth::Full))
    ->Arg(static_cast<int>(ColourDepth::Colours256))
    ->Arg(static_cast<int>(ColourDepth::Colours16))
    ->Unit(benchmark::kMicrosecond);

// The whole picture drawn afresh at 80 x 25 (a start, a resume, a resize), from a cold cache
// of chafa's cells: what the cache saves every later step.
void BM_TerminalWholePicture(benchmark::State& state) {
  const machine::Adapter& screen = PictureSteps()[1];
  for (auto _ : state) {
    frontends::terminal::ScreenPainter painter(ColourDepth::Full, frontends::terminal::PixelMode::Off);
    painter.resize(80, 25);
    benchmark::DoNotOptimize(painter.paint(screen).data());
  }
}
BENCHMARK(BM_TerminalWholePicture)->Unit(benchmark::kMillisecond);

}  // namespace
