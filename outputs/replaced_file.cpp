#include "outputs/replaced_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <string_view>

#include "outputs/output_path.h"

namespace outputs {

namespace {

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

}  // namespace

std::unique_ptr<ReplacedFile> ReplacedFile::Open(const std::string& target, bool exists, const struct stat& st,
                                                 std::string& why) {
  std::unique_ptr<ReplacedFile> out(new ReplacedFile());
  const std::string directory = DirectoryOf(target);
  // (the temporary file tells whether the directory takes new files)
  const int e = RegularTarget(target, exists, st, false, out->identity);
  if (e != 0 || !out->makeTemporary(directory, why)) {
    if (e != 0) why = Reason(e);
    return nullptr;
  }
  out->target_ = target;
  if (exists) {
    // The new file takes the place of the old one with its permissions (and owner, where that
    // may be given).
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(out->fd_, st.st_uid, st.st_gid);
    }
    ::fchmod(out->fd_, st.st_mode & 07777);
  }
  return out;
}

// A temporary file in the target's directory, so that the rename that puts it in place cannot
// cross file systems.
bool ReplacedFile::makeTemporary(const std::string& directory, std::string& why) {
  RemoveAbandonedTemps(directory);
  // A file without a name where the file system makes one; it is linked in when put in place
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
      why = Reason(errno);
      return false;
    }
  }
  return true;
}

bool ReplacedFile::put(std::string_view bytes, std::string& why) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = Reason(errno);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Gives an unnamed temporary file its name beside the target and moves it over the target in
// one step.
bool ReplacedFile::putInPlace(std::string& why) {
  const std::string directory = DirectoryOf(target_);
  for (int n = 0; unnamed_; ++n) {
    std::string temp = TempName(directory, n);
    if (::linkat(AT_FDCWD, DescriptorPath(fd_).c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp_ = std::move(temp);
      unnamed_ = false;
    } else if (errno != EEXIST || n == 1000) {
      why = Reason(errno);
      return false;
    }
  }
  return true;
}

bool ReplacedFile::finish(std::string& why) {
  // A signal that comes meanwhile (the program ends on it) must not cost the output.
  int synced;
  do {
    synced = ::fsync(fd_);
  } while (synced != 0 && errno == EINTR);
  if (synced != 0) {
    why = Reason(errno);
    return false;
  }
  // Named while its descriptor is open, renamed once closed.
  if (!putInPlace(why)) return false;
  const int fd = fd_;
  fd_ = -1;
  // On Linux the descriptor is gone even when close is interrupted: only a real error counts.
  if (::close(fd) != 0 && errno != EINTR) {
    why = Reason(errno);
    return false;
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    why = Reason(errno);
    return false;
  }
  temp_.clear();
  return true;
}

void ReplacedFile::drop() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  unnamed_ = false;  // an unnamed file goes with its descriptor
}

}  // namespace outputs
