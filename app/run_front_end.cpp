#include "app/run_front_end.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/program.h"
#include "machine/program_end.h"
#include "machine/screen_render.h"
#include "machine/screen_text.h"
#include "outputs/png_writer.h"

namespace app {

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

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
  std::string error;
  if (o.recordFile && !p.recorder.open(*o.recordFile, error)) return Fail(error, 2);

  int status = RunUntilEnd(p, frontEnd).status;
  if (!p.recorder.close()) status = Fail("could not write " + *o.recordFile, 1);
  if (o.screenFile && !WriteFile(*o.screenFile, machine::ScreenText(p.pc.adapter))) {
    status = Fail("could not write " + *o.screenFile, 1);
  }
  if (o.pngFile) {
#ifdef CIRCULUS_WITH_PNG
    if (!outputs::WritePng(machine::RenderScreen(p.pc.adapter), *o.pngFile, error)) status = Fail(error, 1);
#else
    status = Fail("this build writes no PNG pictures", 1);  // the page saves them from its canvas
#endif
  }
  return status;
}

}  // namespace app
