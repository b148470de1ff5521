#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "outputs/end_request.h"
#include "outputs/output_destination.h"

namespace outputs {

// One output of the program (a screen text, a picture, the run record, ...), written so that
// nothing is ever destroyed or cut. Where it goes is one of the kinds of OutputDestination:
// - a regular file, or a name not yet there, is replaced only when everything was written
//   (ReplacedFile; symbolic links are followed: the file they lead to is replaced, the link
//   stays), or for a log appended to, piece by piece (AppendedLog);
// - anything else (a device, a pipe, "-" for standard output) is written directly and is never
//   removed (DirectStream, StandardOutput). A write there that would wait for a reader gives up
//   once the program is asked to end (see StopWaitingOn), after writing what the reader still
//   takes.
// Opening checks everything that can be checked before the program runs: the directory is there
// and writable, the name is not a directory, an existing file may be written.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(OutputFile&& other) noexcept = default;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { discard(); }

  // False with `error` set to one line naming the path and the reason.
  bool open(const std::string& path, std::string& error);
  // A log that grows while the program runs (the results table): a regular file, or a name not
  // yet there, is never replaced but appended to through append(), and made at the first piece.
  // Anything else is written directly, as by open(). False with `error` set.
  bool openLog(const std::string& path, std::string& error);
  bool isOpen() const { return to_ != nullptr; }
  // For a log: `bytes` go to the end of the file whole or not at all (see AppendedLog);
  // `header` goes first into a file that is still empty (and to a device or pipe, once).
  // Nothing is kept back: what was appended stays, however the program ends.
  bool append(std::string_view bytes, std::string_view header);
  // For a log: true when it is a regular file (which may already hold lines) or a new one.
  bool isLogFile() const { return to_ && to_->isLogFile(); }
  const std::string& path() const { return path_; }

  // Buffered; false once anything could not be written (then error() tells why, and every later
  // write is refused too).
  bool write(std::string_view bytes);
  // Hands what is buffered to the file.
  bool flush();
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // Everything is written: flushes, syncs and closes, then puts a regular file in place. False
  // with `error` set when any of it failed; the target then keeps what it had.
  bool commit(std::string& error);
  // commit() for an output that may never have been opened (nothing was ever written to it):
  // true then, unless its opening failed.
  bool commitIfOpened(std::string& error);
  // Drops what was written: the temporary file is removed, the target left as it was.
  void discard();

  // True when both name one file (a regular file or a pipe), so that one would overwrite the
  // other. Two names of one character device (/dev/null) do not clash.
  bool sameAs(const OutputFile& other) const;
  // True when `input`, a file the program reads, is this output's file, which writing would
  // destroy. A character device read and written (/dev/tty) is no clash.
  bool isFile(const std::string& input) const;

 private:
  bool fail(const std::string& why);
  bool opened(std::unique_ptr<OutputDestination> to, const std::string& why, std::string& error);

  std::string path_;  // as the user gave it
  std::unique_ptr<OutputDestination> to_;
  FileIdentity identity_;  // kept once the output is closed, for sameAs and isFile
  std::string buffer_;
  std::string error_;
};

// Writes `bytes` as the whole content of the output `path`; false with `error` set.
bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace outputs
