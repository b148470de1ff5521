#include "outputs/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace outputs {

namespace {

bool outputWasClosed = false;

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

}  // namespace

void MakeStandardStreamsSafe() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (IsOpen(fd)) continue;
    if (fd == STDOUT_FILENO) outputWasClosed = true;
    // The lowest free number is the one closed, as the ones below it are open.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
}

bool StandardOutputWritable() {
  if (outputWasClosed) return false;
  const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
  return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace outputs
