#include <gtest/gtest.h>

#include <csignal>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/program.h"
#include "frontends/shared/cursor_mark.h"
#include "frontends/shared/driver.h"
#include "frontends/shared/interrupt.h"
#include "frontends/window/video_start.h"
#include "frontends/window/window_device.h"
#include "machine/screen_render.h"
#include "tests/support/test_support.h"

namespace {

using frontends::window::WindowDevice;

// The window under SDL's dummy video and audio drivers: no display and no sound card needed.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    ASSERT_TRUE(frontends::window::StartVideo(why)) << why;
  }
  void TearDown() override {
    program.pc.frontEnd = nullptr;
    frontEnd.reset();
    SDL_Quit();
  }

  // The window under the driver, as the program has it; the keys as --keys gives them, or as
  // the text of a lesson's file.
  void open(const char* keys, bool lessonFile = false) {
    std::string error;
    auto script =
        lessonFile ? frontends::KeyScript::ParseFile(keys, "l.keys", error) : frontends::KeyScript::Parse(keys, error);
    ASSERT_TRUE(script) << error;
    auto device = WindowDevice::Open(frontends::window::WindowSettings{}, error);
    ASSERT_TRUE(device) << error;
    window = device.get();
    frontEnd = std::make_unique<frontends::Driver>(std::move(device), std::move(*script), 0);
    program.pc.frontEnd = frontEnd.get();
  }

  void resize(int w, int h) {
    SDL_SetWindowSize(SDL_GetWindowFromID(window->window().id()), w, h);
    SDL_PumpEvents();
  }
  std::string title() const { return SDL_GetWindowTitle(SDL_GetWindowFromID(window->window().id())); }

  // Runs the program until its end; the end's status.
  int run(std::uint64_t maxSteps) {
    program.maxSteps = maxSteps;
    try {
      app::RunProgram(program);
    } catch (const machine::ProgramEnd& end) {
      return end.status;
    }
  }

  // Draws the screen and compares the window, at the centre of every native pixel, with the
  // rendered screen; and the window outside the 4:3 area with black. Returns the mismatches.
  // Where a stretch is not whole, smoothing may blend a pixel with its neighbours, so a pixel
  // whose neighbours differ from it is not counted.
  int mismatches() {
    auto& w = window->window();
    w.draw(program.pc.adapter);
    std::vector<std::uint32_t> shown;
    int width = 0, height = 0;
    EXPECT_TRUE(w.readBack(shown, width, height)) << SDL_GetError();
    machine::RgbImage image = machine::RenderScreen(program.pc.adapter);
    frontends::DrawCursorMark(image, program.pc.adapter);
    const auto v = w.viewport();
    int bad = 0;
    checked = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const int wx = v.x + (2 * x + 1) * v.w / (2 * image.width);
        const int wy = v.y + (2 * y + 1) * v.h / (2 * image.height);
        const std::uint32_t want = image.pixels[static_cast<std::size_t>(y * image.width + x)] & 0xFFFFFF;
        const std::uint32_t got = shown[static_cast<std::size_t>(wy * width + wx)] & 0xFFFFFF;
        bool edge = false;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(x + dx, 0, image.width - 1), ny = std::clamp(y + dy, 0, image.height - 1);
            edge = edge || (image.pixels[static_cast<std::size_t>(ny * image.width + nx)] & 0xFFFFFF) != want;
          }
        }
        bad += want != got && !edge;
        checked += !edge;
      }
    }
    for (int y = 0; y < height; y += 7) {
      for (int x = 0; x < width; x += 7) {
        const bool inside = x >= v.x && x < v.x + v.w && y >= v.y && y < v.y + v.h;
        if (!inside) bad += (shown[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF) != 0;
      }
    }
    return bad;
  }

  int checked = 0;  // pixels compared by the last mismatches()
  app::Program program{machine::ClockKind::Real};
  WindowDevice* window = nullptr;
  std::unique_ptr<frontends::Driver> frontEnd;
};

// A picture file of stripes in the four colours, in a directory of its own, so that the
// session shows a known picture whatever the shipped one looks like.
class PictureDirectory {
 public:
  PictureDirectory() : dir_(test_support::ScratchRoot() / ("circulus-sdl-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir_);
    std::ofstream out(dir_ / "DISP4.BAS", std::ios::binary);
    const unsigned char header[] = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int i = 0; i < 16384; ++i) out.put(static_cast<char>(0x1B * ((i / 80) % 4 + 1)));
    out.close();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  ~PictureDirectory() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_, old_;
};

TEST_F(Window, ScriptedSessionEndsCleanlyAndShowsTheScreenAsRendered) {
  PictureDirectory picture;
  // The first run stopped at once, the results screen, back into a run until the step limit.
  open("S0{enter}");
  resize(1280, 960);
  EXPECT_EQ(run(40), 0);
  EXPECT_EQ(program.stepsShown(), 40u);
  EXPECT_TRUE(program.pc.adapter.graphics());
  EXPECT_EQ(mismatches(), 0);
}

// With the software renderer a frame draws only what changed since the one before; the window
// then shows what a frame drawn whole shows: after a run's frames at a smoothed size (the
// shipped picture, its gauges and readouts moving), after a few pixels changed, and in text.
TEST_F(Window, AFrameDrawnInPartShowsWhatAWholeOneWould) {
  open("{idle 40}");
  resize(1111, 777);
  EXPECT_EQ(run(40), 0);
  auto& w = window->window();
  auto shown = [&w] {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(w.readBack(pixels, width, height)) << SDL_GetError();
    return pixels;
  };
  auto sameAsWhole = [&](const char* what) {
    const std::vector<std::uint32_t> inPart = shown();
    w.invalidate();
    w.draw(program.pc.adapter);
    const std::vector<std::uint32_t> whole = shown();
    ASSERT_EQ(inPart.size(), whole.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) differing += (inPart[i] & 0xFFFFFF) != (whole[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0u) << what;
  };
  w.draw(program.pc.adapter);
  sameAsWhole("after the run");
  auto& a = program.pc.adapter;
  for (int x = 100; x < 140; ++x) a.setPixel(x, 120, 3);
  w.draw(program.pc.adapter);
  sameAsWhole("after a few pixels");
  a.setMode(machine::ScreenMode::Text);
  a.setColumns(80);
  a.setCell(12, 40, 'X');
  w.draw(program.pc.adapter);
  a.setCell(13, 41, 'Y');
  w.draw(program.pc.adapter);
  sameAsWhole("in text");
}

TEST_F(Window, EveryModeKeepsFourByThreeAtAnyWindowSize) {
  open("");
  auto& a = program.pc.adapter;
  // Text: a row of letters and the cursor; graphics: blocks of every colour, flat inside.
  for (int c = 0; c < 80; ++c) a.setCell(2, c + 1, static_cast<std::uint8_t>('A' + c % 26));
  a.setCursorVisible(true);
  a.setCursor(2, a.cursorColumn());
  auto blocks = [&](machine::ScreenMode mode) {
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (mode == machine::ScreenMode::Graphics640) a.setPixel640(x, y, (x / 24 + y / 10) % 2);
        if (mode == machine::ScreenMode::Graphics320 && x < 320) a.setPixel(x, y, (x / 12 + y / 10) % 4);
      }
    }
  };
  struct {
    machine::ScreenMode mode;
    int columns;
  } modes[] = {{machine::ScreenMode::Text, 80},
               {machine::ScreenMode::Text, 40},
               {machine::ScreenMode::Graphics320, 40},
               {machine::ScreenMode::Graphics640, 80}};
  for (auto [w, h] : {std::pair{1280, 960}, std::pair{1600, 960}, std::pair{1000, 1200}, std::pair{700, 500}}) {
    resize(w, h);
    for (const auto& m : modes) {
      a.setMode(m.mode);
      a.setColumns(m.columns);
      blocks(m.mode);
      EXPECT_EQ(mismatches(), 0) << w << "x" << h << " mode " << static_cast<int>(m.mode) << "/" << m.columns;
      EXPECT_GT(checked, 40000) << w << "x" << h;
    }
  }
}

TEST_F(Window, ClosingTheWindowEndsTheProgramFromAnyWait) {
  open("");
  for (int where = 0; where < 3; ++where) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    try {
      if (where == 0) frontEnd->waitForKey(program.pc);
      if (where == 1) frontEnd->waitUntil(program.pc, program.pc.clock.now() + 60000);
      if (where == 2) frontEnd->poll(program.pc);
      ADD_FAILURE() << "no end at " << where;
    } catch (const machine::ProgramEnd& end) {
      EXPECT_EQ(end.status, 0);
      EXPECT_EQ(end.message, "");
    }
  }
}

TEST_F(Window, ASignalEndsTheWindowFromAnyWaitByItsStatus) {
  // The program notes signals from its first moment, before SDL starts; a signal that comes
  // while the window waits for a key (with no event of its own) still ends it.
  frontends::NoteInterrupts();
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    if (now.sa_handler == SIG_IGN) continue;  // started with it ignored: it stays so
    for (int where = 0; where < 3; ++where) {
      SCOPED_TRACE(testing::Message() << "signal " << signal << " at " << where);
      open("");
      std::thread sender([signal] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::kill(::getpid(), signal);
      });
      try {
        if (where == 0) frontEnd->waitForKey(program.pc);
        if (where == 1) frontEnd->waitUntil(program.pc, program.pc.clock.now() + 60000);
        if (where == 2) {
          sender.join();
          frontEnd->poll(program.pc);
        }
        ADD_FAILURE() << "no end";
      } catch (const machine::ProgramEnd& end) {
        EXPECT_EQ(end.status, 128 + signal);
        EXPECT_EQ(end.message, "interrupted by " + frontends::SignalName(signal));
        // The end is not held for a key, as an error's is.
        frontEnd->showEnd(program.pc, end);
      }
      if (sender.joinable()) sender.join();
      frontends::ForgetInterrupt();
      frontEnd.reset();
    }
  }
}

// A key typed at the moment given, from SDL's timer thread.
void TypeLater(Uint32 ms, char c) {
  static char typed;
  typed = c;
  SDL_AddTimer(
      ms,
      [](Uint32, void*) -> Uint32 {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.text[0] = typed;
        SDL_PushEvent(&e);
        return 0;
      },
      nullptr);
}

TEST_F(Window, TypedKeysArriveAndAnErrorOrABreakWaitsForOne) {
  open("");
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.text[0] = 'x';
  SDL_PushEvent(&text);
  EXPECT_EQ(program.pc.waitKey(), (machine::Key{'x', 0}));

  // The end's screen stays until a key, and a key typed before the end does not count.
  struct {
    machine::ProgramEnd end;
    const char* title;
  } ends[] = {{{1, "File not found"}, "Circulus - File not found (press a key to close)"},
              {{0, "", true}, "Circulus - *Break* (press a key to close)"}};
  for (const auto& c : ends) {
    SDL_PushEvent(&text);
    program.pc.pollKey();
    const auto start = std::chrono::steady_clock::now();
    TypeLater(300, 'y');
    frontEnd->showEnd(program.pc, c.end);
    EXPECT_EQ(title(), c.title);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  }
}

TEST_F(Window, TheTitleFollowsTheLessonAndTellsTheKeys) {
  open("# Starling's law\n{idle 1}S", true);
  // The legend of the keys follows the screen shown: a run's until the first frame of a prompt.
  const std::string legend = " - S stops; R C I V, then + or -, change by 5 %; F1 help";
  program.pc.pollKey();
  EXPECT_EQ(title(), "Circulus - Starling's law" + legend);
  program.pc.pollKey();
  EXPECT_EQ(title(), "Circulus - lesson ended: carry on" + legend);
  program.pc.adapter.setCells(23, 1, "Input number of parameter to change ");
  program.pc.adapter.setCursor(23, 37);
  program.pc.adapter.setCursorVisible(true);
  window->present(program.pc.adapter);
  EXPECT_TRUE(title().starts_with("Circulus - lesson ended: carry on - a number and Enter: 0 runs")) << title();
}

TEST_F(Window, AltEnterTogglesFullScreenAndIsNoKey) {
  open("");
  SDL_Window* w = SDL_GetWindowFromID(window->window().id());
  for (bool full : {true, false}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window->window().id();
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&e);
    program.pc.pollKey();
    EXPECT_EQ((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0, full);
    EXPECT_TRUE(program.pc.keyboard.empty());
  }
}

}  // namespace

namespace {

SDL_Event KeyDown(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event TextOf(char c) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.text[0] = c;
  return e;
}

TEST_F(Window, HelpStaysOverTheScreenUntilAKeyWhichItKeeps) {
  open("");
  // The pixels of the window that are not black, as last drawn: none for the blank screen.
  auto lit = [&] {
    std::vector<std::uint32_t> shown;
    int width = 0, height = 0;
    EXPECT_TRUE(window->window().readBack(shown, width, height));
    return std::count_if(shown.begin(), shown.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; });
  };
  for (SDL_Event e : {KeyDown(SDLK_F1), TextOf('S')}) {
    SDL_PushEvent(&e);
    program.pc.pollKey();
    window->present(program.pc.adapter);
    // The panel over the screen while it is up, and the screen alone once a key took it away.
    EXPECT_EQ(lit() > 10000, e.type == SDL_KEYDOWN);
    EXPECT_TRUE(program.pc.keyboard.empty()) << "neither F1 nor the key that closes help reaches the program";
  }
  SDL_Event s = TextOf('S');
  SDL_PushEvent(&s);
  EXPECT_EQ(program.pc.pollKey(), (machine::Key{'S', 0}));
}

TEST_F(Window, TheLessonsKeyChoosesALessonAndEndsTheSession) {
  std::string error;
  frontends::window::WindowSettings settings;
  settings.lessons = {{"a", "Lesson A", "/lessons/a.keys"}, {"b", "Lesson B", "/lessons/b.keys"}};
  auto device = WindowDevice::Open(settings, error);
  ASSERT_TRUE(device) << error;
  window = device.get();
  frontEnd = std::make_unique<frontends::Driver>(std::move(device), frontends::KeyScript{}, 0);
  program.pc.frontEnd = frontEnd.get();
  // Esc goes back with nothing chosen; then Down and Enter play the second.
  for (SDL_Event e : {KeyDown(SDLK_F2), KeyDown(SDLK_ESCAPE)}) SDL_PushEvent(&e);
  program.pc.pollKey();
  EXPECT_TRUE(program.pc.keyboard.empty());
  EXPECT_FALSE(window->takeChosenLesson());
  for (SDL_Event e : {KeyDown(SDLK_F2), KeyDown(SDLK_DOWN), KeyDown(SDLK_RETURN)}) SDL_PushEvent(&e);
  try {
    program.pc.waitKey();
    ADD_FAILURE() << "the session did not end";
  } catch (const machine::ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(window->takeChosenLesson(), "/lessons/b.keys");
  // Taken, the device is ready for the lesson's session under a driver of its own: a wait no
  // longer ends it.
  EXPECT_FALSE(window->takeChosenLesson());
  frontEnd = std::make_unique<frontends::Driver>(frontEnd->releaseDevice(), frontends::KeyScript{}, 0);
  program.pc.frontEnd = frontEnd.get();
  frontEnd->waitUntil(program.pc, program.pc.clock.now() + 1);
}

TEST_F(Window, TheMuteKeyTurnsTheSoundOffAndOnAndSaysSo) {
  std::string error;
  frontends::window::WindowSettings settings;
  settings.quiet = true;  // as --quiet starts it
  auto device = WindowDevice::Open(settings, error);
  ASSERT_TRUE(device) << error;
  window = device.get();
  frontEnd = std::make_unique<frontends::Driver>(std::move(device), frontends::KeyScript{}, 0);
  program.pc.frontEnd = frontEnd.get();
  EXPECT_TRUE(window->muted());
  EXPECT_EQ(title(), "Circulus - sound off");
  for (bool muted : {false, true}) {
    SDL_Event e = KeyDown(SDLK_F4);
    SDL_PushEvent(&e);
    program.pc.pollKey();
    EXPECT_EQ(window->muted(), muted);
    EXPECT_EQ(title().ends_with(" - sound off"), muted) << title();
    EXPECT_TRUE(program.pc.keyboard.empty());
  }
  // Muted, the tones are taken and dropped rather than piling up.
  program.pc.speaker.play(440, 100, program.pc.clock.now());
  program.pc.pollKey();
  EXPECT_TRUE(program.pc.speaker.pending.empty());
}

}  // namespace
