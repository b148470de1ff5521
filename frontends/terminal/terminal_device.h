#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frontends/shared/device.h"
#include "frontends/terminal/frame_output.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/open_terminal.h"
#include "frontends/terminal/screen_painter.h"
#include "frontends/terminal/terminal_detect.h"
#include "frontends/terminal/terminal_query.h"
#include "frontends/terminal/terminal_signals.h"
#include "frontends/terminal/tty.h"

namespace frontends::terminal {

// The terminal as the driver's device: the adapter drawn in the terminal's cells (or pixels),
// the keys decoded from its bytes, the speaker's notes as the bell. Every wait sleeps in poll on
// the input and on the signals' pipes; a frame is one write of what changed.
class TerminalDevice : public Device {
 public:
  TerminalDevice(const TerminalSettings& settings, int in, int out, const TerminalKind& kind);
  ~TerminalDevice() override;

  // Takes the terminal and asks it what it shows (its colours, images, modes); false, with
  // `error` set, when it cannot.
  bool start(std::string& error);

  // Ends the program on a noted SIGINT, SIGTERM or hang-up, and when the terminal has gone.
  void wait(machine::Clock& clock, double until, DeviceInput& input) override;
  // At most one frame a step.
  double frameMs(const machine::Adapter& adapter) const override;
  // Not while the terminal has not taken the last frame (a slow connection): the frame is
  // dropped, and the next wait asks for a whole one once the terminal is ready.
  void present(const machine::Adapter& adapter) override;
  // The notes as the bell, each as it begins (none when quiet).
  void play(machine::Speaker& speaker, double now) override;
  // In the terminal's title (OSC 2), which terminals and tmux show; the title the terminal had
  // is put back when the program leaves it.
  void showLesson(LessonStatus status, const std::string& title) override;
  // On the rows under the screen, where the terminal has rows to spare.
  void showCaption(const LessonCaption& caption) override;
  // Back to the normal screen at once, where what the program said on the way out shows.
  bool showEnd(const machine::Adapter& adapter, const machine::ProgramEnd& end) override;

  const ScreenPainter& painter() const { return *painter_; }

 private:
  void handleSignals(DeviceInput& input);
  // Stops with the terminal given back, and takes it again when continued.
  void suspend(DeviceInput& input, bool wholeGroup);
  void resume(DeviceInput& input);
  void readKeys(const machine::Clock& clock, DeviceInput& input);
  // The wait's timeout in ms for the clock time `until` (< 0: none), with the device's own times.
  int timeoutUntil(const machine::Clock& clock, double until);
  void takeSize(DeviceInput* input);
  // Asks again for the largest sixel image (after a resize), and takes the answer from what
  // came in, giving back the rest.
  void askImageSize();
  std::string takeImageSize(const std::string& bytes);
  // Chooses how to draw by what the terminal said, and sets the modes that needs.
  void useAnswers(const TerminalAnswers& said);
  // What putting the terminal back writes before the leave sequence, as things stand.
  void keepRestore();
  // Gives the terminal back: images cleared, the title as it was, the normal screen.
  void leave();
  void takeOwedAnswers();

  TerminalSettings settings_;
  Tty tty_;
  FrameOutput output_;
  bool dropped_ = false;
  bool imageSizeAsked_ = false;  // the largest sixel image was asked for, and not yet said  // a frame was dropped: one
                                 // is wanted once the terminal is ready
  TerminalSignals signals_;
  TerminalKind kind_;
  std::unique_ptr<ScreenPainter> painter_;
  KeyDecoder decoder_;
  std::vector<machine::Key> typedEarly_;  // typed while the terminal was asked about itself
  bool terminalGone_ = false;  // the input has ended: nothing will ever come again
  double escapeSince_ = -1;  // clock time the pending Esc came; < 0: none pending
  double nextTone_ = -1;  // clock time the next of the speaker's notes begins; < 0: none
  std::string title_;  // the terminal's title while the program runs; empty: left alone
  LessonCaption caption_;
  int columns_ = MinColumns, rows_ = MinRows;  // the terminal's whole size
  int captionRows_ = 0;  // of them, the rows under the screen that hold the caption
  bool captionDue_ = false;  // the caption's rows are to be written with the next frame
  bool titles_ = true;  // the terminal puts its own title back after one the program set
  std::string modesBack_;  // what puts back the modes the program changed
};

}  // namespace frontends::terminal
