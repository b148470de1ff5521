#include <SDL2/SDL.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/program.h"
#include "platform/headless/headless_front_end.h"
#include "platform/png_writer.h"
#include "platform/program_end.h"
#include "platform/sdl/sdl_front_end.h"
#include "platform/sdl/video_start.h"
#include "platform/screen_text.h"

namespace {

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "circulus: %s\n", message.c_str());
  return status;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

// Runs the program on the front-end until one of its ends, which is told on stderr when it
// carries a message.
platform::ProgramEnd RunUntilEnd(app::Program& p, platform::FrontEnd& frontEnd) {
  p.pc.frontEnd = &frontEnd;
  platform::ProgramEnd result;
  try {
    app::RunProgram(p);
  } catch (const platform::ProgramEnd& end) {
    result = end;
  }
  p.pc.frontEnd = nullptr;
  if (!result.message.empty()) std::fprintf(stderr, "circulus: %s\n", result.message.c_str());
  return result;
}

int RunHeadless(const app::Options& o) {
  std::string error;
  auto script = platform::headless::KeyScript::Parse(o.keys.value_or(""), error);
  if (!script) return Fail(error, 2);

  auto program = std::make_unique<app::Program>(true);
  app::Program& p = *program;
  p.maxSteps = o.maxSteps.value_or(1000000);
  if (o.recordFile && !p.recorder.open(*o.recordFile, error)) return Fail(error, 2);
  platform::headless::HeadlessFrontEnd frontEnd(std::move(*script));

  int status = RunUntilEnd(p, frontEnd).status;
  if (!p.recorder.close()) status = Fail("could not write " + *o.recordFile, 1);
  if (o.screenFile && !WriteFile(*o.screenFile, platform::ScreenText(p.pc.adapter))) {
    status = Fail("could not write " + *o.screenFile, 1);
  }
  if (o.pngFile && !platform::WritePng(platform::RenderScreen(p.pc.adapter), *o.pngFile, error)) {
    status = Fail(error, 1);
  }
  return status;
}

// The program in a window, on the real clock, paced by --speed. An end with an error (a
// picture file message on the screen) keeps the window up until a key or closing it.
int RunWindow(const app::Options& o) {
  std::string error;
  auto script = platform::headless::KeyScript::Parse(o.keys.value_or(""), error);
  if (!script) return Fail(error, 2);
  platform::sdl::WindowSettings settings;
  settings.speed = o.speed.value_or(20);
  auto frontEnd = platform::sdl::SdlFrontEnd::Open(settings, std::move(*script), error);
  if (!frontEnd) return Fail(error, 1);

  auto program = std::make_unique<app::Program>(false);
  app::Program& p = *program;
  if (o.maxSteps) p.maxSteps = *o.maxSteps;
  if (o.recordFile && !p.recorder.open(*o.recordFile, error)) return Fail(error, 2);
  const platform::ProgramEnd end = RunUntilEnd(p, *frontEnd);
  int status = end.status;
  if (status != 0) frontEnd->holdUntilKey(p.pc, end.message);
  if (!p.recorder.close()) status = Fail("could not write " + *o.recordFile, 1);
  return status;
}

// Which front-end shows the program: headless when asked for, else the window where a display
// is there. Without one there is nothing to show the program on, and the user is told so.
int RunChosenFrontEnd(const app::Options& o) {
  if (o.frontEnd == app::FrontEndChoice::Headless) return RunHeadless(o);
  std::string why;
  if (!platform::sdl::StartVideo(why)) return Fail("no display: " + why + "; try --headless", 1);
  const int status = RunWindow(o);
  SDL_Quit();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseOptions(args, error);
  if (!options) return Fail(error + " (try --help)", 2);
  if (options->help) {
    std::fputs(app::Usage, stdout);
    return 0;
  }
  return RunChosenFrontEnd(*options);
}
