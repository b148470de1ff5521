#include "outputs/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <utility>

#include "outputs/end_request.h"
#include "outputs/standard_streams.h"

namespace outputs {

namespace {

constexpr std::size_t BufferBytes = 64 * 1024;
constexpr int MaxLinks = 40;  // as the kernel allows in one path lookup

std::string Reason(int error) { return std::strerror(error); }

constexpr std::string_view TempPrefix = ".circulus-";
constexpr std::string_view TempSuffix = ".tmp";

std::string TempName(const std::string& directory, int n) {
  return directory + "/" + std::string(TempPrefix) + std::to_string(::getpid()) + "-" + std::to_string(n) +
         std::string(TempSuffix);
}

// The process that named a temporary file ".circulus-PID-N.tmp", or 0 for any other name.
pid_t TempOwner(std::string_view name) {
  if (!name.starts_with(TempPrefix) || !name.ends_with(TempSuffix)) return 0;
  name = name.substr(TempPrefix.size(), name.size() - TempPrefix.size() - TempSuffix.size());
  const std::size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size()) return 0;
  long pid = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i == dash) continue;
    if (name[i] < '0' || name[i] > '9') return 0;
    if (i < dash) {
      pid = pid * 10 + (name[i] - '0');
      if (pid > INT_MAX) return 0;
    }
  }
  return static_cast<pid_t>(pid);
}

// Removes the named temporary files in `directory` that their process, killed outright, could
// not remove itself. A file is still in use while its process lives or holds its lock (which
// goes with the process, whatever process numbers another system in a container sees).
void RemoveAbandonedTemps(const std::string& directory) {
  DIR* d = ::opendir(directory.c_str());
  if (d == nullptr) return;
  const int at = ::dirfd(d);
  while (const dirent* entry = ::readdir(d)) {
    const pid_t owner = TempOwner(entry->d_name);
    if (owner <= 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    const int fd = ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(at, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(d);
}

// The name under which an open descriptor's file can be linked into a directory.
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The directory part of a path ("." for a bare name) and its last component.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links to the name that a write would land on. `exists` tells whether that
// name is there (`st` then describes it); 0, or the reason the path cannot be followed.
int FollowLinks(std::string& path, bool& exists, struct stat& st) {
  for (int hops = 0;; ++hops) {
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      exists = false;
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      return 0;
    }
    if (hops == MaxLinks) return ELOOP;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0) return errno;
    link.resize(static_cast<std::size_t>(n));
    path = (!link.empty() && link[0] == '/') ? link : DirectoryOf(path) + "/" + link;
  }
}

}  // namespace

OutputFile::OutputFile(OutputFile&& other) noexcept { *this = std::move(other); }

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this == &other) return *this;
  discard();
  path_ = std::move(other.path_);
  target_ = std::move(other.target_);
  temp_ = std::move(other.temp_);
  unnamed_ = std::exchange(other.unnamed_, false);
  waits_ = other.waits_;
  fd_ = std::exchange(other.fd_, -1);
  ownsFd_ = other.ownsFd_;
  device_ = other.device_;
  inode_ = other.inode_;
  missingName_ = std::move(other.missingName_);
  isCharDevice_ = other.isCharDevice_;
  log_ = std::exchange(other.log_, false);
  headerDone_ = other.headerDone_;
  buffer_ = std::move(other.buffer_);
  error_ = std::move(other.error_);
  other.temp_.clear();
  return *this;
}

bool OutputFile::fail(const std::string& why) {
  if (error_.empty()) error_ = "cannot write " + path_ + ": " + why;
  return false;
}

bool OutputFile::open(const std::string& path, std::string& error) {
  discard();
  *this = OutputFile();
  path_ = path;
  auto refuse = [&](const std::string& why) {
    fail(why);
    error = error_;
    discard();
    return false;
  };
  if (path.empty()) return refuse("no file name given");

  struct stat st {};
  if (path == "-") {
    if (!StandardOutputWritable()) return refuse("standard output is not open for writing");
    if (::fstat(STDOUT_FILENO, &st) != 0) return refuse("standard output: " + Reason(errno));
    fd_ = STDOUT_FILENO;
    ownsFd_ = false;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    isCharDevice_ = S_ISCHR(st.st_mode);
    waits_ = !S_ISREG(st.st_mode);
    return true;
  }

  std::string target = path;
  bool exists = false;
  if (const int e = FollowLinks(target, exists, st); e != 0) return refuse(Reason(e));
  const std::string name = NameOf(target);
  if (name.empty() || (exists && S_ISDIR(st.st_mode))) return refuse(Reason(EISDIR));

  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a pipe is the destination itself: written as it is, never replaced.
    fd_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) return refuse(Reason(errno));
    ownsFd_ = true;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    isCharDevice_ = S_ISCHR(st.st_mode);
    waits_ = true;
    return true;
  }

  // A regular file, or a new one: a temporary file in the same directory, so that the rename
  // that puts it in place cannot cross file systems.
  const std::string directory = DirectoryOf(target);
  if (exists) {
    if (::access(target.c_str(), W_OK) != 0) return refuse(Reason(errno));
    device_ = st.st_dev;
    inode_ = st.st_ino;
  } else {
    struct stat dir {};
    if (::stat(directory.c_str(), &dir) != 0) return refuse(Reason(errno));
    if (!S_ISDIR(dir.st_mode)) return refuse(Reason(ENOTDIR));
    device_ = dir.st_dev;
    inode_ = dir.st_ino;
    missingName_ = name;
  }
  RemoveAbandonedTemps(directory);
  // A file without a name where the file system makes one; it is linked in at the commit
  // through its descriptor's name, so that needs /proc.
  fd_ = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd_ >= 0 && ::access(DescriptorPath(fd_).c_str(), F_OK) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
  unnamed_ = fd_ >= 0;
  for (int n = 0; fd_ < 0; ++n) {
    std::string temp = TempName(directory, n);
    fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ >= 0) {
      temp_ = std::move(temp);
      // Held while the file is ours: a later run removes the file only once it is free.
      ::flock(fd_, LOCK_EX | LOCK_NB);
    } else if (errno != EEXIST || n == 1000) {
      return refuse(Reason(errno));
    }
  }
  ownsFd_ = true;
  target_ = target;
  if (exists) {
    // The new file takes the place of the old one with its permissions (and owner, where that
    // may be given).
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(fd_, st.st_uid, st.st_gid);
    }
    ::fchmod(fd_, st.st_mode & 07777);
  }
  return true;
}

bool OutputFile::openLog(const std::string& path, std::string& error) {
  std::string target = path;
  bool exists = false;
  struct stat st {};
  // Standard output, a device, a pipe, and every name that cannot be followed or written are
  // dealt with (and told) as for any output.
  if (path.empty() || path == "-" || FollowLinks(target, exists, st) != 0 || NameOf(target).empty() ||
      (exists && !S_ISREG(st.st_mode))) {
    return open(path, error);
  }
  discard();
  *this = OutputFile();
  path_ = path;
  const std::string directory = DirectoryOf(target);
  struct stat dir {};
  int e = 0;
  if (exists) {
    if (::access(target.c_str(), W_OK) != 0) e = errno;
    device_ = st.st_dev;
    inode_ = st.st_ino;
  } else if (::stat(directory.c_str(), &dir) != 0) {
    e = errno;
  } else if (!S_ISDIR(dir.st_mode)) {
    e = ENOTDIR;
  } else if (::access(directory.c_str(), W_OK | X_OK) != 0) {
    e = errno;
  } else {
    device_ = dir.st_dev;
    inode_ = dir.st_ino;
    missingName_ = NameOf(target);
  }
  if (e != 0) {
    fail(Reason(e));
    error = error_;
    return false;
  }
  target_ = target;
  log_ = true;
  return true;
}

bool OutputFile::append(std::string_view bytes, std::string_view header) {
  if (failed() || !isOpen()) return false;
  if (!log_) {
    if (!headerDone_) buffer_.append(header);
    headerDone_ = true;
    buffer_.append(bytes);
    return flush();
  }
  if (fd_ < 0) {
    // Read as well, where allowed, to see how the file's last line ends.
    fd_ = ::open(target_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0 && errno == EACCES) fd_ = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) return fail(Reason(errno));
    ownsFd_ = true;
  }
  // Another session holding the lock for ever must not keep a signal from ending this one.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR || EndAsked()) return fail(Reason(errno));
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int e = errno;
    ::flock(fd_, LOCK_UN);
    return fail(Reason(e));
  }
  if (st.st_size == 0) {
    buffer_.append(header);
  } else {
    char last = '\n';
    if (::pread(fd_, &last, 1, st.st_size - 1) == 1 && last != '\n') buffer_ += '\n';
  }
  buffer_.append(bytes);
  const bool ok = flush();
  ::flock(fd_, LOCK_UN);
  return ok;
}

bool OutputFile::write(std::string_view bytes) {
  if (fd_ < 0 || failed()) return false;
  buffer_.append(bytes);
  // A device (a terminal, the page's record) is handed each piece as it comes, so that what
  // reads it sees the record row by row.
  if (buffer_.size() >= BufferBytes || isCharDevice_) return flush();
  return true;
}

// True once a write would not wait; false when the program is asked to end and the reader
// takes nothing more.
bool OutputFile::waitUntilWritable() {
  for (;;) {
    const bool ending = EndAsked();
    pollfd fds[2] = {{fd_, POLLOUT, 0}, {ending ? -1 : EndWakeFd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, ending ? 0 : -1);
    if (ready < 0 && errno != EINTR) return true;  // the write tells what is wrong
    if (ready > 0 && fds[0].revents != 0) return true;
    if (ending) return false;
  }
}

bool OutputFile::flush() {
  if (fd_ < 0 || failed()) return false;
  std::size_t done = 0;
  while (done < buffer_.size()) {
    std::size_t size = buffer_.size() - done;
    if (waits_) {
      if (!waitUntilWritable()) {
        const std::size_t left = size;
        buffer_.clear();
        return fail("interrupted with " + std::to_string(left) + " bytes the reader had not taken");
      }
      // As much as a pipe with room takes without waiting.
      size = std::min<std::size_t>(size, PIPE_BUF);
    }
    const ssize_t n = ::write(fd_, buffer_.data() + done, size);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      buffer_.clear();
      return fail(Reason(errno));
    }
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return true;
}

// Gives an unnamed temporary file its name beside the target and moves it over the target in
// one step.
bool OutputFile::putInPlace() {
  if (unnamed_) {
    const std::string directory = DirectoryOf(target_);
    for (int n = 0; unnamed_; ++n) {
      std::string temp = TempName(directory, n);
      if (::linkat(AT_FDCWD, DescriptorPath(fd_).c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temp_ = std::move(temp);
        unnamed_ = false;
      } else if (errno != EEXIST || n == 1000) {
        return fail(Reason(errno));
      }
    }
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail(Reason(errno));
  temp_.clear();
  return true;
}

bool OutputFile::commit(std::string& error) {
  if (log_) {
    // Every piece of a log is in its file already.
    const bool ok = !failed();
    if (!ok) error = error_;
    discard();
    return ok;
  }
  bool ok = fd_ >= 0 && flush();
  const bool replaces = !target_.empty();
  if (ok && replaces) {
    // A signal that comes meanwhile (the program ends on it) must not cost the output.
    int synced;
    do {
      synced = ::fsync(fd_);
    } while (synced != 0 && errno == EINTR);
    if (synced != 0) ok = fail(Reason(errno));
  }
  // Named while its descriptor is open, renamed once closed.
  if (ok && replaces && unnamed_ && !putInPlace()) ok = false;
  if (fd_ >= 0 && ownsFd_) {
    // On Linux the descriptor is gone even when close is interrupted: only a real error counts.
    if (::close(fd_) != 0 && errno != EINTR && ok) ok = fail(Reason(errno));
  }
  fd_ = -1;
  if (ok && !temp_.empty() && !putInPlace()) ok = false;
  if (!ok) {
    if (error_.empty()) fail("not open");
    error = error_;
  }
  discard();
  return ok;
}

void OutputFile::discard() {
  if (fd_ >= 0 && ownsFd_) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  unnamed_ = false;  // an unnamed file goes with its descriptor
  buffer_.clear();
  log_ = false;
}

bool OutputFile::sameAs(const OutputFile& other) const {
  if (path_ == "-" && other.path_ == "-") return true;
  if (isCharDevice_ && other.isCharDevice_) return false;
  return device_ == other.device_ && inode_ == other.inode_ && missingName_ == other.missingName_;
}

bool OutputFile::isFile(const std::string& input) const {
  struct stat st {};
  if (!missingName_.empty() || ::stat(input.c_str(), &st) != 0 || S_ISCHR(st.st_mode)) return false;
  return st.st_dev == device_ && st.st_ino == inode_;
}

bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string& error) {
  OutputFile out;
  if (!out.open(path, error)) return false;
  out.write(bytes);
  return out.commit(error);
}

}  // namespace outputs
