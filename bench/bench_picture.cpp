#include <benchmark/benchmark.h>

#include <filesystem>

#include "console/text_console.h"
#include "core/integration_step.h"
#include "core/model_state.h"
#include "picture/picture_display.h"
#include "frontends/headless/headless_front_end.h"
#include "machine/pc.h"

namespace {

// One step of a picture run as the run loop makes it: the integration step, then the 16
// readouts, the frame swap and the four gauges. The run starts from the start values, so the
// gauges climb as the circulation fills; at slot 299 it starts again from them.
void BM_PictureStep(benchmark::State& state) {
  std::filesystem::current_path(CIRCULUS_SOURCE_DIR "/assets");  // where DISP4.BAS lies
  std::string error;
  auto script = frontends::KeyScript::Parse("", error);
  frontends::headless::HeadlessFrontEnd frontEnd(std::move(*script));
  machine::Pc pc;
  pc.frontEnd = &frontEnd;
  console::TextConsole con(pc);
  core::Model start;
  core::InitialiseModel(start);
  core::Model m = start;
  picture::PictureDisplayState d;
  picture::SetUpPictureDisplay(con, pc.adapter, m, d);
  m.N = 1.0f;
  for (auto _ : state) {
    core::IntegrationStep(m);
    picture::ShowPictureStep(con, pc.adapter, m, d, m.N);
    benchmark::DoNotOptimize(pc.adapter.video().data());
    if (m.N == 299.0f) {
      m.s = start.s;
      m.N = 1.0f;
    } else {
      m.N = m.N + 1.0f;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_PictureStep);

}  // namespace
