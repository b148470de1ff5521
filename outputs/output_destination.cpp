#include "outputs/output_destination.h"

#include <unistd.h>

#include <cerrno>

#include "outputs/output_path.h"

namespace outputs {

int RegularTarget(const std::string& target, bool exists, const struct stat& st, bool writeInDirectory,
                  FileIdentity& identity) {
  if (exists) {
    identity = {st.st_dev, st.st_ino, "", false, false};
    return WritableFile(target, st);
  }
  const std::string directory = DirectoryOf(target);
  struct stat dir {};
  if (::stat(directory.c_str(), &dir) != 0) return errno;
  if (!S_ISDIR(dir.st_mode)) return ENOTDIR;
  if (writeInDirectory && ::access(directory.c_str(), W_OK | X_OK) != 0) return errno;
  identity = {dir.st_dev, dir.st_ino, NameOf(target), false, false};
  return 0;
}

bool OutputDestination::append(std::string_view bytes, std::string_view header, std::string& why) {
  if (!headerDone_) {
    headerDone_ = true;
    if (!put(header, why)) return false;
  }
  return put(bytes, why);
}

}  // namespace outputs
