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
// lines, and F3 puts the picture back in the middle with black beside it.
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
  try {
    app::RunProgram(program);
  } catch (const machine::ProgramEnd&) {
  }
  SDL_SetWindowSize(SDL_GetWindowFromID(window->window().id()), 1920, 1080);
  SDL_PumpEvents();

  auto& w = window->window();
  std::vector<std::uint32_t> shown;
  int width = 0, height = 0;
  w.draw(program.pc.adapter);
  ASSERT_TRUE(w.readBack(shown, width, height)) << SDL_GetError();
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
