#pragma once
#include <sys/stat.h>

#include <memory>
#include <string>

#include "outputs/output_destination.h"

namespace outputs {

// A log that grows while the program runs (the results table), as a regular file: never
// replaced, but appended to piece by piece, each piece whole, in one write, under the lock that
// every program appending to the file takes (flock), so that two sessions writing one file at
// once never mix their lines. A piece that cannot be written whole (a full disk, the limit of
// `ulimit -f`) is taken back under the same lock, so that the file only ever holds whole
// pieces; a file this log made, left with nothing in it, is removed again. The file is made at
// the first piece. A file system that takes no locks is refused when the log is opened.
class AppendedLog : public OutputDestination {
 public:
  static std::unique_ptr<AppendedLog> Open(const std::string& target, bool exists, const struct stat& st,
                                           std::string& why);
  ~AppendedLog() override;

  bool put(std::string_view bytes, std::string& why) override { return append(bytes, {}, why); }
  // `header` goes first into a file that is still empty. A file whose last line has no end (from
  // an older version) gets a line end first.
  bool append(std::string_view bytes, std::string_view header, std::string& why) override;
  bool finish(std::string& why) override;
  bool isLogFile() const override { return true; }

 private:
  AppendedLog() = default;
  bool openFile(std::string& why);
  bool lock(std::string& why);
  bool writeWhole(off_t size, std::string_view bytes, std::string& why);

  std::string target_;
  int fd_ = -1;
  bool made_ = false;  // this log made the file
};

}  // namespace outputs
