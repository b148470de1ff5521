#pragma once
#include <sys/stat.h>

#include <memory>
#include <string>

#include "outputs/output_destination.h"

namespace outputs {

// A pipe, a FIFO, a device or a socket: written as it is, never replaced nor removed. A write
// that would wait for the reader gives up once the program is asked to end, after writing what
// the reader still takes.
class DirectStream : public OutputDestination {
 public:
  // Opens `path` (described by `st`) for writing; nothing with `why` set.
  static std::unique_ptr<DirectStream> Open(const std::string& path, const struct stat& st, std::string& why);
  ~DirectStream() override;

  bool put(std::string_view bytes, std::string& why) override;
  bool finish(std::string& why) override;
  bool takesEachPiece() const override { return identity.charDevice; }

 protected:
  DirectStream(int fd, bool owned, bool waits) : fd_(fd), owned_(owned), waits_(waits) {}

 private:
  bool waitUntilWritable();

  int fd_;
  bool owned_;  // false for standard output, which is never closed
  bool waits_;  // a write may wait for the reader
};

// Standard output ("-"): a stream the program was given, never closed.
class StandardOutput : public DirectStream {
 public:
  static std::unique_ptr<StandardOutput> Open(std::string& why);

 private:
  using DirectStream::DirectStream;
};

}  // namespace outputs
