#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "frontends/shared/driver.h"
#include "frontends/window/video_start.h"
#include "frontends/window/window_device.h"

namespace {

using frontends::window::WindowDevice;

// The window under the driver; `device` is set to the window itself.
std::unique_ptr<frontends::Driver> OpenWindow(WindowDevice*& device) {
  std::string why;
  EXPECT_TRUE(frontends::window::StartVideo(why)) << why;
  std::string error;
  auto fe = WindowDevice::Open(frontends::window::WindowSettings{}, error);
  EXPECT_TRUE(fe) << error;
  device = fe.get();
  if (!fe) return nullptr;
  return std::make_unique<frontends::Driver>(std::move(fe), frontends::KeyScript{}, 0);
}

struct Sounding {
  double startMs, lengthMs, hertz;
};

// The stretches of sound in 16-bit mono samples at 44.1 kHz, with the pitch of each from its
// zero crossings.
std::vector<Sounding> Soundings(const std::vector<std::int16_t>& s) {
  std::vector<Sounding> out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == 0) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    int crossings = 0;
    while (i < s.size() && s[i] != 0) {
      if (i > start && (s[i] < 0) != (s[i - 1] < 0)) ++crossings;
      ++i;
    }
    const double ms = (i - start) * 1000.0 / 44100;
    out.push_back({start * 1000.0 / 44100, ms, crossings / 2.0 / (ms / 1000.0)});
  }
  return out;
}

std::vector<std::int16_t> Samples(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// The milliseconds of sound and silence the device has written: the disk driver writes what
// it plays, silence included, so the file only grows, however far its thread falls behind the
// program's clock.
double WrittenMs(const std::string& file) { return static_cast<double>(Samples(file).size()) / 44.1; }

TEST(Sound, TheTuneSoundsAtItsPitchesSevenEighthsOn) {
  const std::string file = ::testing::TempDir() + "circulus-tune.raw";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    app::Program p(machine::ClockKind::Real);
    WindowDevice* window = nullptr;
    auto fe = OpenWindow(window);
    ASSERT_TRUE(fe && window->hasSound());
    p.pc.frontEnd = fe.get();
    console::TextConsole(p.pc).PlayTune("cac");
    // The tune has been handed over by the time it returns; what the device still holds (the
    // last note at most, and its buffers) is in the file once it has written 600 ms more.
    const double handedOver = WrittenMs(file);
    while (WrittenMs(file) < handedOver + 600) p.pc.waitUntil(p.pc.clock.now() + 20);
    p.pc.frontEnd = nullptr;
  }
  SDL_Quit();

  const auto notes = Soundings(Samples(file));
  std::remove(file.c_str());
  ASSERT_EQ(notes.size(), 3u);
  const double hertz[] = {1047, 1760, 1047};
  for (int n = 0; n < 3; ++n) {
    EXPECT_NEAR(notes[n].hertz, hertz[n], 4) << "note " << n;
    EXPECT_NEAR(notes[n].lengthMs, 437.5, 2) << "note " << n;
  }
  // Half a second from note to note, a silence between, never a note late. The silence is
  // the device's: each tone keeps its place on the program's clock against what the device
  // still holds, so a disk driver's thread that falls behind a busy machine's clock (or runs
  // a few per cent fast) shortens or lengthens it; its bounds say only that the notes stand
  // apart, in time.
  for (int n = 1; n < 3; ++n) {
    EXPECT_GT(notes[n].startMs - (notes[n - 1].startMs + notes[n - 1].lengthMs), 0) << "note " << n;
    EXPECT_LT(notes[n].startMs - notes[n - 1].startMs, 560) << "note " << n;
  }
}

TEST(Sound, NoAudioDeviceMeansSilenceAndOneLine) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ::testing::internal::CaptureStderr();
  {
    app::Program p(machine::ClockKind::Real);
    WindowDevice* window = nullptr;
    auto fe = OpenWindow(window);
    ASSERT_TRUE(fe);
    EXPECT_FALSE(window->hasSound());
    p.pc.frontEnd = fe.get();
    p.pc.speaker.play(1047, 50, p.pc.clock.now());
    p.pc.waitUntil(p.pc.clock.now() + 60);
    EXPECT_TRUE(p.pc.speaker.pending.empty());  // taken and dropped, not piling up
    p.pc.frontEnd = nullptr;
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  SDL_Quit();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("no sound"), std::string::npos) << err;
}

}  // namespace
