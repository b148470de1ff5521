#include <benchmark/benchmark.h>

#include <filesystem>

#include "picture_rig.h"

namespace {

// One step of a picture run as the run loop makes it: the integration step, then the 16
// readouts, the frame swap and the four gauges. The run starts from the start values, so the
// gauges climb as the circulation fills; at slot 299 it starts again from them.
void BM_PictureStep(benchmark::State& state) {
  std::filesystem::current_path(CIRCULUS_SOURCE_DIR "/assets");  // where DISP4.BAS lies
  bench::PictureRig rig;
  for (auto _ : state) {
    rig.step();
    benchmark::DoNotOptimize(rig.pc.adapter.video().data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_PictureStep);

}  // namespace
