// The line editor fed arbitrary key sequences, on each of the screens a prompt appears on: every
// answer is a finite Real, the cursor never leaves the screen, no cell holds an unprintable
// character, and the program ends only by Ctrl+C or Ctrl+Break or when the keys run out.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "console/text_console.h"
#include "machine/pc.h"
#include "machine/program_end.h"

namespace {

// Keys from the fuzzer's bytes: a byte is a character, 0 takes the next byte as a scan code.
class FuzzKeys : public machine::FrontEnd {
 public:
  FuzzKeys(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  void poll(machine::Pc&) override {}
  void waitForKey(machine::Pc& pc) override {
    if (at_ >= size_) throw machine::ProgramEnd{0, ""};
    const std::uint8_t code = data_[at_++];
    std::uint8_t scan = 0;
    if (code == 0 && at_ < size_) scan = data_[at_++];
    pc.keyboard.push({code, scan});
  }
  void waitUntil(machine::Pc& pc, double time) override { pc.clock.advanceTo(time); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void CheckScreen(const console::TextConsole& con, const machine::Pc& pc) {
  const machine::Adapter& a = pc.adapter;
  if (con.row() < 1 || con.row() > 25 || con.column() < 1 || con.column() > con.width()) std::abort();
  for (std::uint8_t c : a.chars()) {
    if (c < 32 || c == 127) std::abort();  // typed characters above 127 show as the PC shows them
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  machine::Pc pc;
  console::TextConsole con(pc);
  // The first byte chooses the screen and where on it the prompt stands.
  const std::uint8_t setup = data[0];
  static constexpr machine::ScreenMode Modes[] = {machine::ScreenMode::Text, machine::ScreenMode::Graphics320,
                                                  machine::ScreenMode::Graphics640};
  con.SetScreenMode(Modes[setup % 3]);
  con.MoveCursor(1 + (setup >> 2) % 25, 1 + (setup >> 2) % con.width(), console::Cursor::Hidden);
  FuzzKeys keys(data + 1, size - 1);
  pc.frontEnd = &keys;
  try {
    for (;;) {
      const float value = con.ReadNumber("Value ");
      if (!std::isfinite(value)) std::abort();
      CheckScreen(con, pc);
    }
  } catch (const machine::ProgramEnd& end) {
    if (end.status != 0) std::abort();
  }
  CheckScreen(con, pc);
  return 0;
}
