#include "app/run_front_end.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "frontends/shared/interrupt.h"
#include "machine/program_end.h"
#include "machine/screen_render.h"
#include "machine/screen_text.h"
#include "outputs/output_file.h"
#include "outputs/png_writer.h"

namespace app {

namespace {

// Runs the program on the front-end until one of its ends, which is told on stderr when it
// carries a message.
machine::ProgramEnd RunUntilEnd(Program& p, machine::FrontEnd& frontEnd) {
  p.pc.frontEnd = &frontEnd;
  machine::ProgramEnd result;
  try {
    RunProgram(p);
  } catch (const machine::ProgramEnd& end) {
    result = end;
  }
  if (!result.message.empty()) std::fprintf(stderr, "circulus: %s\n", result.message.c_str());
  frontEnd.showEnd(p.pc, result);
  p.pc.frontEnd = nullptr;
  return result;
}

// The files the program writes, each named by its option. All of them are opened before the
// first step, so that a bad path is told at once and not after a long run.
struct OutputPlan {
  const char* option;
  const std::optional<std::string>& path;
  outputs::OutputFile& file;
};

// 0 when every output named is open and no two of them are one file; else the exit status,
// with the message written.
int OpenOutputs(const std::vector<OutputPlan>& plan, outputs::RunRecorder& recorder) {
  std::string error;
  for (const OutputPlan& out : plan) {
    if (!out.path) continue;
    const bool opened = &out.file == &recorder.file() ? recorder.open(*out.path, error)
                                                      : out.file.open(*out.path, error);
    if (!opened) {
      // A signal while waiting to open a pipe ends the program as any interruption does.
      if (const int s = frontends::InterruptSignal(); s != 0) {
        return Fail("interrupted by " + frontends::SignalName(s), 128 + s);
      }
      return Fail(error, 2);
    }
  }
  for (std::size_t i = 0; i < plan.size(); ++i) {
    for (std::size_t j = i + 1; j < plan.size(); ++j) {
      if (plan[i].path && plan[j].path && plan[i].file.sameAs(plan[j].file)) {
        return Fail(std::string(plan[i].option) + " and " + plan[j].option + " name the same file (" +
                        *plan[j].path + ")",
                    2);
      }
    }
  }
  return 0;
}

}  // namespace

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "circulus: %s\n", message.c_str());
  return status;
}

int RunOverFrontEnd(const Options& o, machine::FrontEnd& frontEnd, machine::ClockKind clock) {
  auto program = std::make_unique<Program>(clock);
  Program& p = *program;
  if (o.maxSteps) {
    p.maxSteps = *o.maxSteps;
  } else if (clock == machine::ClockKind::Virtual) {
    p.maxSteps = 1000000;  // a headless run without a limit would never end in continuous mode
  }

  outputs::OutputFile screen;
  outputs::OutputFile png;
  const std::vector<OutputPlan> plan = {
      {"--record", o.recordFile, p.recorder.file()},
      {"--screen", o.screenFile, screen},
      {"--png", o.pngFile, png},
  };
  if (const int status = OpenOutputs(plan, p.recorder); status != 0) return status;

  int status = RunUntilEnd(p, frontEnd).status;
  // Any later failure is told too; the status stays that of the first thing that went wrong.
  auto failed = [&](const std::string& error) {
    Fail(error, 1);
    if (status == 0) status = 1;
  };
  std::string error;
  // A record that could not be written ended the run with its own message.
  const bool recordFailed = p.recorder.file().failed();
  if (!p.recorder.close(error) && !recordFailed) failed(error);
  if (screen.isOpen()) {
    screen.write(machine::ScreenText(p.pc.adapter));
    if (!screen.commit(error)) failed(error);
  }
#ifdef CIRCULUS_WITH_PNG
  if (png.isOpen() && !outputs::WritePng(machine::RenderScreen(p.pc.adapter), png, error)) failed(error);
#else
  if (png.isOpen()) failed("this build writes no PNG pictures");  // the page saves them from its canvas
#endif
  return status;
}

}  // namespace app
