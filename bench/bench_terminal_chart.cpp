#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "chart/chart_model.h"
#include "frontends/terminal/screen_painter.h"
#include "picture_rig.h"

namespace {

using frontends::terminal::ColourDepth;
using frontends::terminal::PixelMode;

chart::StepValues ValuesOf(const core::Model& m) {
  const auto n = static_cast<std::size_t>(m.N);
  const core::ModelState& s = m.s;
  chart::StepValues v{};
  const std::pair<chart::Column, float> values[] = {{chart::Column::SAP, s.SAP[n]},   {chart::Column::SVP, s.SVP[n]},
                                                    {chart::Column::PAP, s.PAP[n]},   {chart::Column::PVP, s.PVP[n]},
                                                    {chart::Column::RAP, s.RAP[n]},   {chart::Column::VPA, s.VPA[n]},
                                                    {chart::Column::VPV, s.VPV[n]},   {chart::Column::VSA, s.VSA[n]},
                                                    {chart::Column::VSV, s.VSV[n]},   {chart::Column::VPUL, s.VPUL[n]},
                                                    {chart::Column::VSYS, s.VSYS[n]}, {chart::Column::VS, s.VS[n]},
                                                    {chart::Column::RF, s.RF[n]},     {chart::Column::LF, s.LF[n]}};
  for (const auto& [column, value] : values) v[chart::IndexOf(column)] = value;
  return v;
}

// A picture run's steps in a 200 x 60 terminal with the live chart beside the picture: each
// step's values taken by the chart, then the screen and the chart painted; bytes per step is
// the one write a step costs, most_bytes the largest (a new window of the chart's time axis).
void BM_TerminalPictureStepWithChart(benchmark::State& state) {
  const auto depth = static_cast<ColourDepth>(state.range(0));
  std::filesystem::current_path(CIRCULUS_SOURCE_DIR "/assets");  // where DISP4.BAS lies
  bench::PictureRig rig;
  chart::ChartModel model;
  frontends::terminal::ScreenPainter painter(depth, PixelMode::Off);
  painter.useChart(&model);
  painter.resize(200, 60);
  model.take(chart::RunStarted{0, 1, "OFF", {}});
  painter.paint(rig.pc.adapter);
  std::uint64_t step = 0;
  std::size_t bytes = 0, most = 0;
  for (auto _ : state) {
    rig.step();
    model.take(chart::StepShown{step, 1, static_cast<unsigned>(rig.m.N), ValuesOf(rig.m)});
    ++step;
    const std::string out = painter.paint(rig.pc.adapter);
    bytes += out.size();
    most = std::max(most, out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_step"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  state.counters["most_bytes"] = static_cast<double>(most);
}
BENCHMARK(BM_TerminalPictureStepWithChart)
    ->ArgName("depth")
    ->Arg(static_cast<int>(ColourDepth::Full))
    ->Arg(static_cast<int>(ColourDepth::Colours256))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
