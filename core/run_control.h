#pragma once
#include "core/model_state.h"
#include "core/run_hooks.h"

namespace core {

enum class RunEnd { Ended, Wrapped };

// One run from N = 1 to its end: stop key, slot 299, steady state, or the continuous wrap.
RunEnd StartRun(Model& m, RunHooks& hooks, bool prepareScreen);

// Turns the last state of a run into the start of the next; tells whether the next run
// prepares its screen.
bool Calculate(Model& m, RunHooks& hooks);

// The flat main loop: runs and the results screen, for ever. It ends only through an exception
// from one of the hooks (the program's ends).
[[noreturn]] void MainLoop(Model& m, RunHooks& hooks);

}  // namespace core
