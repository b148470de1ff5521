#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace outputs {

// Which file an output lands on, so that two outputs (or an output and an input) naming one
// file can be told.
struct FileIdentity {
  dev_t device = 0;  // of the file, or of its directory while it does not exist
  ino_t inode = 0;
  std::string missingName;  // the file's name within that directory while it does not exist
  bool charDevice = false;
  bool standardOutput = false;
};

// Which file a write to the regular file `target` lands on: the file itself where it `exists`
// (`st` describes it, and it must be writable), else the name in its directory, which must be
// there and (`writeInDirectory`) take new files from this user. 0, or the reason it cannot be
// written.
int RegularTarget(const std::string& target, bool exists, const struct stat& st, bool writeInDirectory,
                  FileIdentity& identity);

// Where the bytes of one output go. Each kind of destination (a file replaced when complete, a
// log appended to, a pipe or a device, standard output) is its own type; OutputFile buffers
// for them and tells their faults. Every failure is given back as one reason ("No space left
// on device"), to which OutputFile adds the path.
class OutputDestination {
 public:
  virtual ~OutputDestination() = default;
  // Hands `bytes` over whole; false with `why` set.
  virtual bool put(std::string_view bytes, std::string& why) = 0;
  // Everything is written: makes it last and puts it in place. False with `why` set; what the
  // destination held before then stays.
  virtual bool finish(std::string& why) = 0;
  // Takes back what can be taken back of what was written (a replaced file's new content).
  virtual void drop() {}
  // A piece of a log: `header` first where nothing was written yet, then `bytes`, whole.
  virtual bool append(std::string_view bytes, std::string_view header, std::string& why);
  // A log that is a regular file (appended to under its lock) rather than a stream.
  virtual bool isLogFile() const { return false; }
  // True where each piece goes at once (a terminal, the page's record), so that what reads it
  // sees it row by row.
  virtual bool takesEachPiece() const { return false; }

  FileIdentity identity;

 private:
  bool headerDone_ = false;
};

}  // namespace outputs
