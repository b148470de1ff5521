#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/program.h"
#include "platform/headless/headless_front_end.h"
#include "platform/program_end.h"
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

int RunHeadless(const app::Options& o) {
  std::string error;
  auto script = platform::headless::KeyScript::Parse(o.keys.value_or(""), error);
  if (!script) return Fail(error, 2);

  auto program = std::make_unique<app::Program>(true);
  app::Program& p = *program;
  p.maxSteps = o.maxSteps.value_or(1000000);
  if (o.recordFile && !p.recorder.open(*o.recordFile, error)) return Fail(error, 2);
  platform::headless::HeadlessFrontEnd frontEnd(std::move(*script));
  p.pc.frontEnd = &frontEnd;

  int status = 0;
  try {
    app::RunProgram(p);
  } catch (const platform::ProgramEnd& end) {
    status = end.status;
    if (!end.message.empty()) std::fprintf(stderr, "circulus: %s\n", end.message.c_str());
  }
  p.pc.frontEnd = nullptr;
  if (!p.recorder.close()) status = Fail("could not write " + *o.recordFile, 1);
  if (o.screenFile && !WriteFile(*o.screenFile, platform::ScreenText(p.pc.adapter))) {
    status = Fail("could not write " + *o.screenFile, 1);
  }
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
  if (options->frontEnd == app::FrontEndChoice::Headless) return RunHeadless(*options);
  return Fail("no window front-end in this build yet; use --headless", 1);
}
