#pragma once
#include <sys/stat.h>

#include <memory>
#include <string>

#include "outputs/output_destination.h"

namespace outputs {

// A regular file, or a name not yet there, written to a temporary file beside it, which
// replaces it only when everything was written (finish); a failure, or an output never
// finished, leaves what was there before. The replacement keeps the old file's permissions.
// The temporary file has no name until it is put in place where the file system allows it, so
// that a process killed outright leaves nothing behind; elsewhere it is named
// `.circulus-PID-N.tmp`, and such files of processes that are gone are removed when an output is
// next opened in their directory.
class ReplacedFile : public OutputDestination {
 public:
  // `target` is the name a write lands on (links followed); `st` describes it when `exists`.
  static std::unique_ptr<ReplacedFile> Open(const std::string& target, bool exists, const struct stat& st,
                                            std::string& why);
  ~ReplacedFile() override { drop(); }

  bool put(std::string_view bytes, std::string& why) override;
  bool finish(std::string& why) override;
  void drop() override;

 private:
  ReplacedFile() = default;
  bool makeTemporary(const std::string& directory, std::string& why);
  bool putInPlace(std::string& why);

  std::string target_;
  std::string temp_;  // the named temporary file beside the target; empty while unnamed
  bool unnamed_ = false;  // the temporary file has no name yet (it is given one when put in place)
  int fd_ = -1;
};

}  // namespace outputs
