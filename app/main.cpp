#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_front_end.h"
#include "app/script_from_options.h"
#include "frontends/headless/headless_front_end.h"
#include "frontends/shared/interrupt.h"
#include "frontends/shared/key_script.h"
#include "frontends/window/open_window.h"

namespace {

// Which front-end shows the program: headless when asked for, else the window where a display
// is there. Without one there is nothing to show the program on, and the user is told so.
int RunChosenFrontEnd(const app::Options& o) {
  std::string error;
  auto script = app::ScriptFromOptions(o, error);
  if (!script) return app::Fail(error, 2);

  if (o.frontEnd == app::FrontEndChoice::Headless) {
    // Ended from outside, a headless run still finishes its step and writes its outputs.
    frontends::NoteInterrupts();
    frontends::headless::HeadlessFrontEnd frontEnd(std::move(*script));
    return app::RunOverFrontEnd(o, frontEnd, machine::ClockKind::Virtual);
  }
  frontends::window::WindowSettings settings;
  settings.speed = o.speed.value_or(20);
  auto window = frontends::window::OpenWindow(settings, std::move(*script));
  if (!window.frontEnd) {
    return app::Fail(window.noDisplay ? "no display: " + window.error + "; try --headless" : window.error, 1);
  }
  return app::RunOverFrontEnd(o, *window.frontEnd, machine::ClockKind::Real);
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away (`--record - | head`) is a write error of that output, told and
  // ended like any other, rather than a silent death that leaves the other outputs unwritten.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseOptions(args, error);
  if (!options) return app::Fail(error + " (try --help)", 2);
  if (options->help) {
    std::fputs(app::Usage, stdout);
    return 0;
  }
  if (options->version) {
    std::puts("circulus " CIRCULUS_VERSION);
    return 0;
  }
  return RunChosenFrontEnd(*options);
}
