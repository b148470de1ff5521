#pragma once
#include "core/menu_state.h"
#include "core/model_state.h"
#include "core/run_hooks.h"

namespace core {

// Whether a run prepares the screen of its display mode first, or goes on from the screen of
// the run before (after the continuous wrap).
enum class RunStart { FreshScreen, SameScreen };

// One run from N = 1 to its end: stop key, slot 299, steady state, or the continuous wrap.
RunEnding StartRun(Model& m, MenuState& menu, RunHooks& hooks, RunStart start);

// Turns the last state of a run into the start of the next; tells how the next run starts.
RunStart Calculate(Model& m, const MenuState& menu, RunHooks& hooks);

// The flat main loop: runs and the results screen, for ever. It ends only through an exception
// from one of the hooks (the program's ends).
[[noreturn]] void MainLoop(Model& m, MenuState& menu, RunHooks& hooks);

}  // namespace core
