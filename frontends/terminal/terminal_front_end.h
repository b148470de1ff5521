#pragma once
#include <deque>
#include <string>

#include "frontends/shared/key_script.h"
#include "frontends/shared/pace.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/open_terminal.h"
#include "frontends/terminal/screen_painter.h"
#include "frontends/terminal/terminal_device.h"
#include "frontends/terminal/terminal_signals.h"
#include "machine/pc.h"

namespace frontends::terminal {

// The terminal front-end: the adapter drawn in the terminal's cells (or pixels), the keys
// decoded from its bytes (after those of a script), the speaker's notes as the bell. Every
// wait sleeps in poll on the input and on the signals' pipe; a frame is one write of what
// changed, at most once a pacing interval.
class TerminalFrontEnd : public machine::FrontEnd {
 public:
  TerminalFrontEnd(const TerminalSettings& settings, KeyScript script, int in, int out, ColourDepth depth,
                   PixelMode pixels, SymbolSet symbols = SymbolSet::Blocks);
  ~TerminalFrontEnd() override;

  // Takes the terminal; false, with `error` set, when it cannot.
  bool start(std::string& error);

  void poll(machine::Pc& pc) override;
  void waitForKey(machine::Pc& pc) override;
  void waitUntil(machine::Pc& pc, double time) override;
  void showEnd(machine::Pc& pc, const machine::ProgramEnd& end) override;

  const ScreenPainter& painter() const { return painter_; }

 private:
  // Sleeps in poll until `until` (clock ms; < 0: until something happens), or less when a
  // frame, a note or the end of an Esc falls due, and handles what came.
  void waitEvents(machine::Pc& pc, double until);
  void handleSignals();
  void readKeys(machine::Pc& pc);
  void deliverKeys(machine::Pc& pc);
  void presentIfDue(machine::Pc& pc);
  void present(machine::Pc& pc);
  void takeTones(machine::Pc& pc);
  void throwIfEnding() const;
  bool frameWanted(const machine::Pc& pc) const { return pc.adapter.changeCount() != presentedCount_ || dirty_; }
  void takeSize();
  double frameMs(const machine::Pc& pc) const;

  TerminalSettings settings_;
  KeyScript script_;
  TerminalDevice device_;
  TerminalSignals signals_;
  ScreenPainter painter_;
  KeyDecoder decoder_;
  std::deque<machine::Key> typed_;  // typed while the script still had keys
  bool dirty_ = true;               // the terminal needs a frame whatever the adapter says
  bool bell_ = false;               // a note has begun since the last frame
  bool terminalGone_ = false;       // the input has ended: nothing will ever come again
  double escapeSince_ = -1;         // clock time the pending Esc came; < 0: none pending
  std::uint64_t presentedCount_ = 0;  // the adapter's change count when last presented
  double lastPresent_ = -1e9;
  frontends::Pace pace_{settings_.speed};
};

}  // namespace frontends::terminal
