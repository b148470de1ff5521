#include "outputs/output_path.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace outputs {

namespace {

constexpr int MaxLinks = 40;  // as the kernel allows in one path lookup

}  // namespace

std::string Reason(int error) { return std::strerror(error); }

bool CloseDescriptor(int& fd, std::string& why) {
  if (fd < 0) return true;
  const int closing = fd;
  fd = -1;
  if (::close(closing) != 0 && errno != EINTR) {
    why = Reason(errno);
    return false;
  }
  return true;
}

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

int WritableFile(const std::string& path, const struct stat& st) {
  if (::access(path.c_str(), W_OK) != 0) return errno;
  // The superuser may write anything; a file made read-only was still meant to stay.
  if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) return EACCES;
  return 0;
}

}  // namespace outputs
