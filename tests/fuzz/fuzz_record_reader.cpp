// The run-record reader (the record a figure is drawn from) on arbitrary bytes: it refuses with
// one line naming the file, or reads rows whose run and slot are in range, and what it read,
// written again as a record, reads back to the same values bit for bit.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/model_state.h"
#include "outputs/run_recorder.h"
#include "outputs/session_trace.h"

namespace {

// The reader opens a file by name: a file in memory, reached through its descriptor's name.
class MemoryFile {
 public:
  MemoryFile() : fd_(::memfd_create("circulus-fuzz-record", MFD_CLOEXEC)) {
    if (fd_ < 0) std::abort();
  }
  ~MemoryFile() { ::close(fd_); }
  void hold(const void* data, std::size_t size) {
    if (::ftruncate(fd_, 0) != 0) std::abort();
    if (size > 0 && ::pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  }
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

MemoryFile& File() {
  static MemoryFile file;
  return file;
}

std::optional<outputs::SessionTrace> Read(const std::string& bytes, std::string& error) {
  File().hold(bytes.data(), bytes.size());
  return outputs::SessionTrace::ReadRecord(File().path(), error);
}

bool SameValue(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto trace = Read(bytes, error);
  if (!trace) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    if (!error.starts_with(File().path()) && !error.starts_with("cannot read ")) std::abort();
    return 0;
  }
  for (const outputs::TracePoint& p : trace->points()) {
    if (p.run < 1 || p.n < 1 || p.n > core::LastSlot) std::abort();
  }

  std::string again = "run,n";
  for (std::string_view name : outputs::QuantityNames) again += "," + std::string(name);
  again += '\n';
  for (const outputs::TracePoint& p : trace->points()) {
    again += std::to_string(p.run) + "," + std::to_string(p.n);
    for (float v : p.value) {
      again += ',';
      outputs::AppendRecordValue(again, v);
    }
    again += '\n';
  }
  const auto reread = Read(again, error);
  if (!reread || reread->points().size() != trace->points().size()) std::abort();
  for (std::size_t i = 0; i < trace->points().size(); ++i) {
    const outputs::TracePoint& a = trace->points()[i];
    const outputs::TracePoint& b = reread->points()[i];
    if (a.run != b.run || a.n != b.n) std::abort();
    for (std::size_t q = 0; q < outputs::QuantityCount; ++q) {
      if (!SameValue(a.value[q], b.value[q])) std::abort();
    }
  }
  return 0;
}
