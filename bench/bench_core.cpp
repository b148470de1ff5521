#include <benchmark/benchmark.h>

#include <string>

#include "core/integration_step.h"
#include "core/menu_state.h"
#include "core/model_state.h"
#include "core/run_control.h"

namespace {

// One step of the model, from the start state, over and over at the same slot.
void BM_IntegrationStep(benchmark::State& state) {
  core::Model m;
  core::MenuState menu;
  core::InitialiseModel(m, menu);
  m.N = 1;
  const core::Model start = m;
  for (auto _ : state) {
    core::IntegrationStep(m);
    benchmark::DoNotOptimize(m.s.VS[1]);
    m.s.VSA[0] = start.s.VSA[0];
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_IntegrationStep);

// A whole run from the start state to the steady state (103 steps), with empty displays.
void BM_RunToSteadyState(benchmark::State& state) {
  core::Model start;
  core::MenuState menu;
  core::InitialiseModel(start, menu);
  menu.continuous = core::ContinuousMode::Off;
  core::RunHooks hooks;
  for (auto _ : state) {
    core::Model m = start;
    core::StartRun(m, menu, hooks, core::RunStart::FreshScreen);
    benchmark::DoNotOptimize(m.N);
  }
}
BENCHMARK(BM_RunToSteadyState);

}  // namespace
