#include "outputs/appended_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "machine/gcc_false_positives.h"
#include "outputs/end_request.h"
#include "outputs/output_path.h"

namespace outputs {

namespace {

// 0 when the file system of `directory` takes locks, else the reason.
int LocksTaken(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;  // told when the file is made
  const int e = ::flock(fd, LOCK_SH | LOCK_NB) == 0 ? 0 : errno;
  ::close(fd);
  return e == ENOLCK ? e : 0;
}

}  // namespace

std::unique_ptr<AppendedLog> AppendedLog::Open(const std::string& target, bool exists, const struct stat& st,
                                               std::string& why) {
  std::unique_ptr<AppendedLog> out(new AppendedLog());
  const std::string directory = DirectoryOf(target);
  const int e = RegularTarget(target, exists, st, true, out->identity);
  if (e == 0 && LocksTaken(directory) != 0) {
    why = "the file system takes no locks (" + Reason(ENOLCK) +
          "), so sessions writing the table at once could mix their rows; name a file on another file system";
    return nullptr;
  }
  if (e != 0) {
    why = Reason(e);
    return nullptr;
  }
  out->target_ = target;
  return out;
}

AppendedLog::~AppendedLog() {
  if (fd_ >= 0) ::close(fd_);
}

bool AppendedLog::openFile(std::string& why) {
  if (fd_ >= 0) ::close(fd_);
  // Read as well, where allowed, to see how the file's last line ends.
  fd_ = ::open(target_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  made_ = made_ || fd_ >= 0;
  if (fd_ < 0) fd_ = ::open(target_.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0 && errno == EACCES) fd_ = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    why = Reason(errno);
    return false;
  }
  return true;
}

// Takes the file's lock, on the file that has the name now (another session may have removed
// the one this log opened, as it had nothing in it).
bool AppendedLog::lock(std::string& why) {
  for (;;) {
    if (fd_ < 0 && !openFile(why)) return false;
    // Another session holding the lock for ever must not keep a signal from ending this one.
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR || EndAsked()) {
        why = Reason(errno);
        return false;
      }
    }
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && st.st_nlink > 0) return true;
    ::close(fd_);
    fd_ = -1;
  }
}

// Writes `bytes` at the end of a file of `size` bytes, or nothing: what could not be written
// whole is cut off again.
bool AppendedLog::writeWhole(off_t size, std::string_view bytes, std::string& why) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = Reason(n < 0 ? errno : EIO);
      [[maybe_unused]] const int cut = ::ftruncate(fd_, size);
      struct stat st {};
      if (size == 0 && made_ && ::fstat(fd_, &st) == 0 && st.st_size == 0) ::unlink(target_.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool AppendedLog::append(std::string_view bytes, std::string_view header, std::string& why) {
  if (!lock(why)) return false;
  struct stat st {};
  bool ok = ::fstat(fd_, &st) == 0;
  if (!ok) why = Reason(errno);
  std::string piece;
  if (ok && st.st_size == 0) {
    piece = header;
  } else if (ok) {
    char last = '\n';
    CIRCULUS_GCC12_RESTRICT_BEGIN
    if (::pread(fd_, &last, 1, st.st_size - 1) == 1 && last != '\n') piece = "\n";
    CIRCULUS_GCC12_RESTRICT_END
  }
  piece += bytes;
  ok = ok && writeWhole(st.st_size, piece, why);
  ::flock(fd_, LOCK_UN);
  return ok;
}

bool AppendedLog::finish(std::string& why) { return CloseDescriptor(fd_, why); }

}  // namespace outputs
