#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/chart_options.h"
#include "app/figure_options.h"
#include "app/lessons.h"
#include "app/options.h"
#include "app/run_front_end.h"
#include "app/script_from_options.h"
#include "frontends/headless/headless_driver.h"
#include "frontends/shared/interrupt.h"
#include "frontends/shared/key_script.h"
#include "frontends/shared/menu_item_names.h"
#include "frontends/shared/pace.h"
#include "frontends/terminal/open_terminal.h"
#include "frontends/window/open_window.h"
#include "frontends/window/window_memory.h"
#include "outputs/output_file.h"
#include "outputs/standard_streams.h"
#include "picture/program_files.h"

namespace {

frontends::terminal::TerminalSettings TerminalSettingsOf(const app::Options& o) {
  using frontends::terminal::ColourDepth;
  using frontends::terminal::PixelMode;
  frontends::terminal::TerminalSettings settings;
  settings.speed = o.speed.value_or(frontends::DefaultSpeed);
  settings.quiet = o.quiet;
  if (o.colours) {
    switch (*o.colours) {
      case app::ColourChoice::Full: settings.colours = ColourDepth::Full; break;
      case app::ColourChoice::Colours256: settings.colours = ColourDepth::Colours256; break;
      case app::ColourChoice::Colours16: settings.colours = ColourDepth::Colours16; break;
    }
  }
  if (o.pixels) {
    switch (*o.pixels) {
      case app::PixelChoice::Auto: break;  // as the terminal says it can
      case app::PixelChoice::Off: settings.pixels = PixelMode::Off; break;
      case app::PixelChoice::Sixel: settings.pixels = PixelMode::Sixel; break;
      case app::PixelChoice::Kitty: settings.pixels = PixelMode::Kitty; break;
    }
  }
  return settings;
}

// The window's settings: the sound, the shipped lessons that F2 offers, where its size is kept.
frontends::window::WindowSettings WindowSettingsOf(const app::Options& o) {
  frontends::window::WindowSettings settings;
  settings.quiet = o.quiet;
  for (const app::Lesson& l : app::ShippedLessons()) settings.lessons.push_back({l.name, l.title, l.path});
  settings.memoryFile = frontends::window::WindowMemoryFile();
  return settings;
}

int RunInTerminal(const app::Options& o, frontends::KeyScript script) {
  if (!frontends::terminal::StandardStreamsAreTerminals()) {
    return app::Fail("--terminal needs standard input and output to be a terminal; try --headless", 1);
  }
  chart::ChartModel liveChart(app::ChartPanelsOf(o));
  frontends::terminal::TerminalSettings settings = TerminalSettingsOf(o);
  settings.chart = &liveChart;
  auto terminal = frontends::terminal::OpenTerminal(settings);
  if (!terminal.device) return app::Fail(terminal.error, 1);
  return app::RunOverDevice(o, std::move(terminal.device), std::move(script), settings.speed, machine::ClockKind::Real,
                            &liveChart);
}

// Which front-end shows the program: headless or the terminal when asked for, else the window
// where a display is there, else the terminal when the program runs in one. Without either
// there is nothing to show the program on, and the user is told so.
int RunChosenFrontEnd(const app::Options& o) {
  std::string error;
  auto script = app::ScriptFromOptions(o, error);
  if (!script) return app::FailUnlessInterrupted(error, 2);

  if (o.frontEnd == app::FrontEndChoice::Headless) {
    return app::RunOverDevice(o, std::make_unique<frontends::headless::HeadlessDevice>(), std::move(*script), 0,
                              machine::ClockKind::Virtual);
  }
  if (o.frontEnd == app::FrontEndChoice::Terminal) return RunInTerminal(o, std::move(*script));
  chart::ChartModel liveChart(app::ChartPanelsOf(o));
  frontends::window::WindowSettings settings = WindowSettingsOf(o);
  settings.chart = &liveChart;
  auto window = frontends::window::OpenWindow(settings);
  if (!window.device) {
    if (window.noDisplay && o.frontEnd == app::FrontEndChoice::Automatic &&
        frontends::terminal::StandardStreamsAreTerminals()) {
      return RunInTerminal(o, std::move(*script));
    }
    return app::Fail(window.noDisplay ? "no display: " + window.error + "; try --headless" : window.error, 1);
  }
  return app::RunOverDevice(o, std::move(window.device), std::move(*script), o.speed.value_or(frontends::DefaultSpeed),
                            machine::ClockKind::Real, &liveChart);
}

// The program from its options on.
int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseOptions(args, error);
  if (!options) return app::Fail(error + " (try --help)", 2);
  if (options->help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    // The version, and the commit it was built from when built from a git checkout.
    std::puts(sizeof CIRCULUS_COMMIT > 1 ? "circulus " CIRCULUS_VERSION " (commit " CIRCULUS_COMMIT ")"
                                         : "circulus " CIRCULUS_VERSION);
    return 0;
  }
  if (options->lessonSyntax) {
    std::fputs(frontends::LessonSyntax().c_str(), stdout);
    return 0;
  }
  if (options->picture) picture::UsePictureFile(*options->picture);
  if (!options->plotSteadyFiles.empty()) return app::PlotSteady(*options);
  if (options->plotRecordFile) return app::PlotRecord(*options);
  if (options->lesson) {
    if (options->keysFile) return app::Fail("--lesson and --keys-file each name a lesson: give one (try --help)", 2);
    if (*options->lesson == "list") {
      // It runs nothing: an option beside it would be silently ignored.
      if (args != std::vector<std::string>{"--lesson", "list"} && args != std::vector<std::string>{"--lesson=list"}) {
        return app::Fail("--lesson list names the lessons and takes no other option", 2);
      }
      const auto lessons = app::ShippedLessons();
      if (lessons.empty()) return app::Fail("no lessons were found beside the program's picture file", 1);
      std::fputs(app::LessonList(lessons).c_str(), stdout);
      return 0;
    }
    auto file = app::FindLesson(*options->lesson, error);
    if (!file) return app::Fail(error, 2);
    options->keysFile = *file;
  }
  return RunChosenFrontEnd(*options);
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything else: no file the program opens takes the number of a closed standard
  // stream; a signal from the first moment on ends the program cleanly (the step finished, the
  // outputs written, status 128 + the signal), and a write waiting for a reader gives up on it.
  outputs::MakeStandardStreamsSafe();
  frontends::NoteInterrupts();
  outputs::StopWaitingOn(frontends::InterruptWakeFd(), frontends::InterruptSignal);
  // A reader that goes away (`--record - | head`) is a write error of that output, told and
  // ended like any other, rather than a silent death that leaves the other outputs unwritten.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return Main(argc, argv);
  } catch (const std::bad_alloc&) {
    return app::Fail("out of memory", 1);
  } catch (const std::exception& e) {
    return app::Fail(std::string("internal error: ") + e.what(), 70);
  }
}
