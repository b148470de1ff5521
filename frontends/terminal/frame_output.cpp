#include "frontends/terminal/frame_output.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace frontends::terminal {

namespace {

// The status request and the terminal's answer to it ("in good order").
constexpr std::string_view StatusRequest = "\x1b[5n";
constexpr std::string_view StatusAnswer = "\x1b[0n";
// How long a frame's answer is waited for before the next frame goes anyway: an answer lost
// (cut between two reads) costs no more than this.
constexpr int AnswerPatienceMs = 2000;
// How often the kernel's queue for the terminal is looked at again while it holds something.
constexpr int QueueLookMs = 20;

}  // namespace

FrameOutput::FrameOutput(int out) : fd_(out) {
  // A description of the terminal's own: O_NONBLOCK on the one the shell shares would stay
  // with the shell after the program.
  char name[256];
  if (::ttyname_r(out, name, sizeof name) == 0) {
    const int fd = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      fd_ = fd;
      own_ = true;
    }
  }
}

FrameOutput::~FrameOutput() {
  if (own_) ::close(fd_);
}

void FrameOutput::writeKept() {
  while (!kept_.empty()) {
    const ssize_t n = ::write(fd_, kept_.data(), kept_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      kept_.clear();  // the terminal has gone: the hang-up ends the program
      return;
    }
    if (n <= 0) return;
    kept_.erase(0, static_cast<std::size_t>(n));
  }
}

void FrameOutput::send(std::string_view bytes) {
  kept_.append(bytes);
  writeKept();
}

void FrameOutput::sendFrame(std::string_view bytes) {
  if (bytes.empty()) return;
  send(bytes);
  if (!acknowledged_) return;
  send(StatusRequest);
  ++awaited_;
  askedAt_ = Clock::now();
}

bool FrameOutput::ready() {
  if (!kept_.empty()) return false;
  if (awaited_ > 0) {
    if (Clock::now() - askedAt_ < std::chrono::milliseconds(AnswerPatienceMs)) return false;
    awaited_ = 0;
  }
  int queued = 0;
  return ::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued == 0;
}

int FrameOutput::msUntilReady() {
  if (!kept_.empty()) return -1;
  if (awaited_ > 0) {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - askedAt_).count();
    return static_cast<int>(std::max<long long>(0, AnswerPatienceMs - waited));
  }
  return ready() ? -1 : QueueLookMs;
}

void FrameOutput::flush() { writeKept(); }

std::string FrameOutput::takeAnswers(std::string_view bytes) {
  std::string rest;
  for (std::size_t at = 0;;) {
    const std::size_t found = bytes.find(StatusAnswer, at);
    rest.append(bytes.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at));
    if (found == std::string_view::npos) return rest;
    if (awaited_ > 0) --awaited_;
    at = found + StatusAnswer.size();
  }
}

int FrameOutput::answersOwed() const {
  int unsent = 0;
  for (std::size_t at = kept_.find(StatusRequest); at != std::string::npos; at = kept_.find(StatusRequest, at + 1))
    ++unsent;
  return std::max(0, awaited_ - unsent);
}

bool FrameOutput::discard() {
  const bool any = !kept_.empty();
  kept_.clear();
  awaited_ = 0;
  return any;
}

}  // namespace frontends::terminal
