#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/program.h"
#include "frontends/headless/headless_driver.h"
#include "frontends/shared/key_script.h"
#include "machine/program_end.h"

namespace {

// The peak resident set of the process so far, in kB.
long PeakRssKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// The headless front-end, noting the peak resident set once the program has shown a given
// number of steps.
class SoakFrontEnd : public machine::FrontEnd {
 public:
  SoakFrontEnd(const app::Program& p, std::uint64_t sampleAt)
      : program_(p), sampleAt_(sampleAt), inner_(*frontends::KeyScript::Parse("", error_)) {}
  void poll(machine::Pc& pc) override {
    if (program_.stepsShown() == sampleAt_) early = PeakRssKb();
    inner_.poll(pc);
  }
  void waitForKey(machine::Pc& pc) override { inner_.waitForKey(pc); }
  void waitUntil(machine::Pc& pc, double time) override { inner_.waitUntil(pc, time); }
  long early = -1;

 private:
  const app::Program& program_;
  std::uint64_t sampleAt_;
  std::string error_;
  frontends::headless::HeadlessDriver inner_;
};

// Ten million steps (or CIRCULUS_SOAK_STEPS) of the start-up run: continuous, in picture
// display, wrapping at every slot 299, no key ever pressed. Nothing a run does may grow with
// the steps: the peak resident set after all of them stays within 1 MB of that after the first
// ten thousand.
std::uint64_t SoakSteps() {
  const char* given = std::getenv("CIRCULUS_SOAK_STEPS");
  const std::uint64_t steps = given ? std::strtoull(given, nullptr, 10) : 0;
  return steps > 10'000 ? steps : 10'000'000;
}

void BM_SoakPictureRun(benchmark::State& state) {
  std::filesystem::current_path(CIRCULUS_SOURCE_DIR "/assets");  // where DISP4.BAS lies
  const std::uint64_t steps = SoakSteps();
  constexpr std::uint64_t Early = 10'000;
  long early = 0, late = 0;
  for (auto _ : state) {
    auto program = std::make_unique<app::Program>(machine::ClockKind::Virtual);
    program->maxSteps = steps;
    SoakFrontEnd frontEnd(*program, Early);
    program->pc.frontEnd = &frontEnd;
    try {
      app::RunProgram(*program);
    } catch (const machine::ProgramEnd&) {
    }
    if (program->stepsShown() != steps) state.SkipWithError("the run did not make every step");
    early = frontEnd.early;
    late = PeakRssKb();
  }
  state.counters["peak_rss_10k_kB"] = static_cast<double>(early);
  state.counters["peak_rss_10M_kB"] = static_cast<double>(late);
  state.counters["growth_kB"] = static_cast<double>(late - early);
  state.SetItemsProcessed(static_cast<std::int64_t>(steps));
  if (late - early > 1024) state.SkipWithError("the peak resident set grew by more than 1 MB");
}
BENCHMARK(BM_SoakPictureRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
