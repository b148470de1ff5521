#pragma once
#include <cstdint>
#include <functional>
#include <limits>

#include "app/session_event_source.h"
#include "chart/session_event.h"
#include "console/text_console.h"
#include "core/menu_state.h"
#include "core/model_state.h"
#include "machine/pc.h"
#include "outputs/results_table.h"
#include "outputs/run_recorder.h"
#include "outputs/session_trace.h"
#include "picture/adjustment_keys.h"
#include "picture/picture_display.h"

namespace app {

class Program;

// Start-up in its order (display check, start values), then the main loop; returns only by
// the program's ends, as machine::ProgramEnd.
[[noreturn]] void RunProgram(Program& p);

// Everything the program keeps for its whole life, owned in one place and passed by reference.
// Whoever runs it attaches a front-end to the PC and sets up the outputs and the step limit;
// the session itself (the model, the menu beside it, the screens' own state) changes only
// through the run, and is shown to the outside for reading.
class Program {
 public:
  explicit Program(machine::ClockKind clock) : pc(clock), console_(pc) {}

  // The virtual PC that the front-end presents and feeds with keys.
  machine::Pc pc;

  // What observes the run, opened before it: the record, the results table, the session's
  // events (for the figure's trace, kept only when a figure is to be drawn, and the live
  // chart), and the count of steps so far after every shown step (the progress line).
  outputs::RunRecorder recorder;
  outputs::ResultsTable results;
  chart::SessionEvents events;
  outputs::SessionTrace trace;
  std::function<void(std::uint64_t)> stepCounted;
  // The program ends after this many shown steps.
  std::uint64_t maxSteps = std::numeric_limits<std::uint64_t>::max();

  // The session as it stands, for those who watch it.
  const core::Model& model() const { return model_; }
  const core::MenuState& menu() const { return menu_; }
  std::uint64_t stepsShown() const { return stepsShown_; }

 private:
  friend class ProgramHooks;
  friend void RunProgram(Program& p);

  core::Model model_;
  core::MenuState menu_;
  console::TextConsole console_;
  picture::AdjustmentChoice adjustment_;
  picture::PictureDisplayState pictureDisplay_;
  std::uint64_t stepsShown_ = 0;
  SessionEventSource eventSource_{events};
};

}  // namespace app
