#include "app/run_front_end.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/program.h"
#include "machine/program_end.h"
#include "machine/screen_render.h"
#include "machine/screen_text.h"
#include "outputs/plot/session_plot.h"
#include "outputs/png_writer.h"
#include "outputs/progress_line.h"

namespace app {

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

// Runs the program on the front-end until one of its ends, which is told on stderr when it
// carries a message.
machine::ProgramEnd RunUntilEnd(Program& p, machine::FrontEnd& frontEnd, outputs::ProgressLine* progress) {
  p.pc.frontEnd = &frontEnd;
  machine::ProgramEnd result;
  try {
    RunProgram(p);
  } catch (const machine::ProgramEnd& end) {
    result = end;
  }
  if (progress) progress->finish();  // before anything else is said on stderr
  if (!result.message.empty()) std::fprintf(stderr, "circulus: %s\n", result.message.c_str());
  frontEnd.showEnd(p.pc, result);
  p.pc.frontEnd = nullptr;
  return result;
}

}  // namespace

int PlotRecord(const Options& o) {
  std::string error;
  auto trace = outputs::SessionTrace::ReadRecord(*o.plotRecordFile, error);
  if (!trace) return Fail(error, 1);
  if (!outputs::plot::WritePlot(*trace, *o.plotFile, error)) return Fail(error, 1);
  return 0;
}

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
  std::string error;
  if (o.recordFile && !p.recorder.open(*o.recordFile, error)) return Fail(error, 2);
  if (o.resultsFile && !p.results.open(*o.resultsFile, error)) return Fail(error, 2);
  p.traceSession = o.plotFile.has_value();
  // A long headless run tells its progress on a terminal; into a file or a pipe, nothing.
  std::unique_ptr<outputs::ProgressLine> progress;
  if (clock == machine::ClockKind::Virtual && isatty(STDERR_FILENO)) {
    progress = std::make_unique<outputs::ProgressLine>(stderr, [] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    });
    p.stepCounted = [&progress](std::uint64_t steps) { progress->step(steps); };
  }

  int status = RunUntilEnd(p, frontEnd, progress.get()).status;
  if (!p.recorder.close()) status = Fail("could not write " + *o.recordFile, 1);
  if (!p.results.close()) status = Fail("could not write " + *o.resultsFile, 1);
  if (o.plotFile && !outputs::plot::WritePlot(p.trace, *o.plotFile, error)) status = Fail(error, 1);
  if (o.screenFile && !WriteFile(*o.screenFile, machine::ScreenText(p.pc.adapter))) {
    status = Fail("could not write " + *o.screenFile, 1);
  }
  if (o.pngFile && !outputs::WritePng(machine::RenderScreen(p.pc.adapter), *o.pngFile, error)) {
    status = Fail(error, 1);
  }
  return status;
}

}  // namespace app
