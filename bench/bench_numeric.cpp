#include <benchmark/benchmark.h>

#include "console/free_number.h"
#include "console/number_picture.h"
#include "console/text_console.h"
#include "core/integration_step.h"
#include "core/menu_state.h"
#include "core/model_state.h"
#include "frontends/headless/headless_driver.h"
#include "machine/pc.h"
#include "screens/numeric_display.h"

namespace {

// One step of a numeric run as the run control makes it: the integration step and its row on
// the screen, with the scroll of rows 1 to 24 once the screen is full. The run goes from slot
// 1 to 299 and starts again, as a continuous run does.
void BM_NumericStep(benchmark::State& state) {
  machine::Pc pc;
  std::string error;
  frontends::headless::HeadlessDriver frontEnd(*frontends::KeyScript::Parse("", error));
  pc.frontEnd = &frontEnd;
  console::TextConsole con(pc);
  core::Model m;
  core::MenuState menu;
  core::InitialiseModel(m, menu);
  con.SetScreenMode(machine::ScreenMode::Graphics640);
  con.SetScreenMode(machine::ScreenMode::Text);
  screens::ShowNumericHeader(con);
  int n = 0;
  for (auto _ : state) {
    if (++n > core::LastSlot) n = 1;
    m.N = static_cast<core::Real>(n);
    core::IntegrationStep(m);
    screens::ShowNumericStep(con, m);
    benchmark::DoNotOptimize(pc.adapter.chars().data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumericStep);

// The two number forms alone, on values of the sizes a run shows.
void BM_PictureField(benchmark::State& state) {
  const console::NumberPicture p = console::NumberPicture::Parse("######.##");
  std::string out;
  float v = 93.123456f;
  for (auto _ : state) {
    out.clear();
    console::AppendPicture(out, v, p);
    benchmark::DoNotOptimize(out.data());
    v += 0.37f;
    if (v > 5000.0f) v = -12.5f;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PictureField);

void BM_FreeNumber(benchmark::State& state) {
  std::string out;
  float v = 0.0107f;
  for (auto _ : state) {
    out.clear();
    console::AppendFreeNumber(out, v);
    benchmark::DoNotOptimize(out.data());
    v *= 1.37f;
    if (v > 1.0e12f) v = 0.0107f;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FreeNumber);

}  // namespace
