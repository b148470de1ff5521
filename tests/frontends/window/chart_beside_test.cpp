#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "chart/chart_model.h"
#include "frontends/shared/driver.h"
#include "frontends/window/video_start.h"
#include "frontends/window/window_device.h"
#include "machine/screen_render.h"

// The fonts that the chart's lettering brings in, and PLplot's driver loader, keep caches for
// the life of the process; in the sanitizer build they are not this program's leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libltdl\n"; }

namespace {

using frontends::window::WindowDevice;

int Count(const std::vector<std::uint32_t>& pixels, int width, const frontends::window::Rect& r, chart::Colour c) {
  const chart::Rgb rgb = chart::RgbOf(c);
  const std::uint32_t want = (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) n += (pixels[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF) == want;
  }
  return n;
}

// A session in a 1920 x 1080 window under SDL's dummy driver: the picture keeps its 4:3 area at
// the left with its own pixels, the chart fills the 480 columns beside it with the session's
// lines, also beside a text screen, and F3 puts the picture back in the middle with black
// beside it.
TEST(ChartBeside, TakesTheRoomBesideThePictureAndF3HidesIt) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  ASSERT_TRUE(frontends::window::StartVideo(error)) << error;
  chart::ChartModel model;
  frontends::window::WindowSettings settings;
  settings.chart = &model;
  auto device = WindowDevice::Open(settings, error);
  ASSERT_TRUE(device) << error;
  WindowDevice* window = device.get();
  auto script = frontends::KeyScript::Parse("{idle 80}", error);
  frontends::Driver driver(std::move(device), std::move(*script), 0);
  app::Program program(machine::ClockKind::Real);
  program.events.listen([&model](const chart::SessionEvent& e) { model.take(e); });
  program.pc.frontEnd = &driver;
  program.maxSteps = 80;
  SDL_SetWindowSize(SDL_GetWindowFromID(window->window().id()), 1920, 1080);
  SDL_PumpEvents();
  try {
    app::RunProgram(program);
  } catch (const machine::ProgramEnd&) {
  }

  // Steps that keep every scale, each frame drawing only what changed of the chart (the new
  // pieces of line, the readings): the window shows the chart as its canvas has it all the same.
  auto& w = window->window();
  w.draw(program.pc.adapter);
  for (std::uint64_t s = 0; s < 12; ++s) {
    chart::StepShown step{program.stepsShown() + s, 1, static_cast<unsigned>(81 + s), {}};
    for (const chart::ChartPanel& panel : model.panels()) {
      for (const chart::ChartSeries& series : panel.series) {
        step.values[chart::IndexOf(series.column)] = series.current() * (s % 2 == 0 ? 0.99f : 1.01f);
      }
    }
    model.take(step);
    w.draw(program.pc.adapter);
  }
  std::vector<std::uint32_t> shown, whole;
  int width = 0, height = 0;
  ASSERT_TRUE(w.readBack(shown, width, height)) << SDL_GetError();
  w.forgetTextures();  // the whole canvas taken again
  w.draw(program.pc.adapter);
  ASSERT_TRUE(w.readBack(whole, width, height));
  EXPECT_TRUE(shown == whole);
  ASSERT_EQ(width, 1920);
  EXPECT_EQ(w.viewport(), (frontends::window::Rect{0, 0, 1440, 1080}));
  const frontends::window::Rect room{1440, 0, 480, 1080};
  EXPECT_GT(Count(shown, width, room, chart::Colour::Vermillion), 50);  // SAP
  EXPECT_GT(Count(shown, width, room, chart::Colour::Purple), 50);  // RAP
  EXPECT_GT(Count(shown, width, room, chart::Colour::Ground), 100000);
  // The picture's own pixels, sampled at the centres of its native pixels.
  const machine::RgbImage image = machine::RenderScreen(program.pc.adapter);
  int same = 0, sampled = 0;
  for (int y = 1; y < image.height; y += 8) {
    for (int x = 1; x < image.width; x += 8) {
      const int wx = (2 * x + 1) * 1440 / (2 * image.width), wy = (2 * y + 1) * 1080 / (2 * image.height);
      same += (shown[static_cast<std::size_t>(wy * width + wx)] & 0xFFFFFF) ==
              (image.pixels[static_cast<std::size_t>(y * image.width + x)] & 0xFFFFFF);
      ++sampled;
    }
  }
  EXPECT_GT(same, sampled * 9 / 10);
  // A text screen (the results, the menu, the reflex table) keeps the chart of the run beside it.
  machine::Adapter text;
  text.setMode(machine::ScreenMode::Text);
  text.setCell(1, 1, 'S');
  w.draw(text);
  ASSERT_TRUE(w.readBack(whole, width, height));
  EXPECT_GT(Count(whole, width, room, chart::Colour::Vermillion), 50);
  EXPECT_EQ(Count(whole, width, room, chart::Colour::Vermillion), Count(shown, width, room, chart::Colour::Vermillion));

  // F3 as the window gives it; the device takes it for itself.
  SDL_Event f3{};
  f3.type = SDL_KEYDOWN;
  f3.key.keysym.sym = SDLK_F3;
  f3.key.keysym.scancode = SDL_SCANCODE_F3;
  f3.key.windowID = w.id();
  SDL_PushEvent(&f3);
  frontends::DeviceInput input;
  window->wait(program.pc.clock, program.pc.clock.now(), input);
  EXPECT_FALSE(model.shown());
  EXPECT_TRUE(input.redraw);
  EXPECT_TRUE(input.typed.empty());
  w.draw(program.pc.adapter);
  ASSERT_TRUE(w.readBack(shown, width, height));
  EXPECT_EQ(w.viewport(), (frontends::window::Rect{240, 0, 1440, 1080}));
  EXPECT_EQ(Count(shown, width, {1700, 0, 220, 1080}, chart::Colour::Ground), 0);

  program.pc.frontEnd = nullptr;
  SDL_Quit();
}

}  // namespace
