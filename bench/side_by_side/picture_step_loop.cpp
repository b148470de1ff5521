// One step of a picture run, timed by a plain loop, so that the same source runs natively and
// as WebAssembly under node (where Google Benchmark is not to be had): bench/web_vs_native.sh
// runs both side by side. Prints the best of several rounds in nanoseconds a step.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "picture_rig.h"

#ifdef CIRCULUS_PAGE_BUILD
#include "frontends/web/page_bridge.h"
#endif

// The timed steps, in a function of their own as in the program's run loop: one that holds no
// object to destroy, so that WebAssembly calls the step directly rather than through the
// page's script, as it must where an exception could pass by such an object.
[[gnu::noinline]] void RunSteps(bench::PictureRig& rig, int count) {
  for (int i = 0; i < count; ++i) rig.step();
}

int main(int argc, char** argv) {
  if (argc > 1) std::filesystem::current_path(argv[1]);  // where DISP4.BAS lies
#ifdef CIRCULUS_PAGE_BUILD
  // The page's yield is linked in, as in the page, so that the step is compiled as it is
  // there (Asyncify instruments whatever could reach it); it is never called here.
  if (argc > 99) frontends::web::YieldUntilKeyOr(0);
#endif
  bench::PictureRig rig;
  if (!rig.ready()) {
    std::fprintf(stderr, "picture_step_loop: the picture did not set up (is DISP4.BAS here?)\n");
    return 1;
  }
  constexpr int StepsARound = 20000;
  constexpr int Rounds = 7;
  double best = 1e300;
  unsigned checksum = 0;
  for (int round = 0; round < Rounds; ++round) {
    const auto begin = std::chrono::steady_clock::now();
    RunSteps(rig, StepsARound);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    if (ns / StepsARound < best) best = ns / StepsARound;
    checksum += rig.pc.adapter.video()[static_cast<std::size_t>(round * 97)];
  }
  std::printf("picture step: %.0f ns (best of %d rounds of %d steps; check %u)\n", best, Rounds, StepsARound, checksum);
  return 0;
}
