#include "outputs/direct_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "outputs/end_request.h"
#include "outputs/output_path.h"
#include "outputs/standard_streams.h"

namespace outputs {

std::unique_ptr<DirectStream> DirectStream::Open(const std::string& path, const struct stat& st, std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = Reason(errno);
    return nullptr;
  }
  std::unique_ptr<DirectStream> out(new DirectStream(fd, true, true));
  out->identity = {st.st_dev, st.st_ino, "", S_ISCHR(st.st_mode), false};
  return out;
}

std::unique_ptr<StandardOutput> StandardOutput::Open(std::string& why) {
  struct stat st {};
  if (!StandardOutputWritable()) {
    why = "standard output is not open for writing";
    return nullptr;
  }
  if (::fstat(STDOUT_FILENO, &st) != 0) {
    why = "standard output: " + Reason(errno);
    return nullptr;
  }
  std::unique_ptr<StandardOutput> out(new StandardOutput(STDOUT_FILENO, false, !S_ISREG(st.st_mode)));
  out->identity = {st.st_dev, st.st_ino, "", S_ISCHR(st.st_mode), true};
  return out;
}

DirectStream::~DirectStream() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

// True once a write would not wait; false when the program is asked to end and the reader
// takes nothing more.
bool DirectStream::waitUntilWritable() {
  for (;;) {
    const bool ending = EndAsked();
    pollfd fds[2] = {{fd_, POLLOUT, 0}, {ending ? -1 : EndWakeFd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, ending ? 0 : -1);
    if (ready < 0 && errno != EINTR) return true;  // the write tells what is wrong
    if (ready > 0 && fds[0].revents != 0) return true;
    if (ending) return false;
  }
}

bool DirectStream::put(std::string_view bytes, std::string& why) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t size = bytes.size() - done;
    if (waits_) {
      if (!waitUntilWritable()) {
        why = "interrupted with " + std::to_string(size) + " bytes the reader had not taken";
        return false;
      }
      size = std::min<std::size_t>(size, PIPE_BUF);  // as much as a pipe with room takes at once
    }
    const ssize_t n = ::write(fd_, bytes.data() + done, size);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      why = Reason(errno);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool DirectStream::finish(std::string& why) { return !owned_ || CloseDescriptor(fd_, why); }

}  // namespace outputs
