#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace frontends::terminal {

// The program's way to the terminal while it runs: writes that never block, and frames that
// never queue. What a write could not take waits here and goes as the terminal takes it; a
// frame is sent only when nothing is waiting, the kernel holds nothing for the terminal, and
// (where the terminal answers status reports) the terminal has said that the last frame came,
// so that over a slow connection frames are dropped rather than piled up in its buffers, and
// the next one shows the latest screen.
class FrameOutput {
 public:
  // Writes to `out` through a description of its own that never blocks (the shell's stays as
  // it was); where none can be opened, to `out` as it is.
  explicit FrameOutput(int out);
  ~FrameOutput();
  FrameOutput(const FrameOutput&) = delete;
  FrameOutput& operator=(const FrameOutput&) = delete;

  // The terminal answers status reports: each frame asks for one, and the next waits for it.
  void useAcknowledgements(bool on) { acknowledged_ = on; }
  // Writes what the terminal takes now and keeps the rest, after what is kept already.
  void send(std::string_view bytes);
  // A frame: sent as `send` does, with a status request after it where the terminal answers.
  void sendFrame(std::string_view bytes);
  // A frame may go now.
  bool ready();
  // Until when a wait may sleep before `ready` should be asked again, in ms (< 0: until the
  // descriptor becomes writable or an answer comes in).
  int msUntilReady();
  // The descriptor to wait on for writing while something is kept (-1: nothing kept).
  int pollFd() const { return kept_.empty() ? -1 : fd_; }
  // Writes more of what is kept.
  void flush();
  // The bytes that came from the terminal, without its status reports (each one the answer to
  // a frame's request).
  std::string takeAnswers(std::string_view bytes);
  // Status reports asked of the terminal and not yet answered (those still kept were never
  // asked).
  int answersOwed() const;
  // Gives up what is kept (the terminal is left or gone); true when something was.
  bool discard();

 private:
  using Clock = std::chrono::steady_clock;
  void writeKept();

  int fd_;
  bool own_ = false;
  bool acknowledged_ = false;
  int awaited_ = 0;  // status reports asked and not yet answered
  Clock::time_point askedAt_{};
  std::string kept_;
};

}  // namespace frontends::terminal
