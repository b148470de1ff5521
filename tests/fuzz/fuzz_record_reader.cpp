// The run-record reader (the record a figure is drawn from) on arbitrary bytes: it refuses with
// one line naming the file, or reads rows whose run and slot are in range, and what it read,
// written again as a record, reads back to the same values bit for bit (within the stretches
// the reader keeps of each run).
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/model_state.h"
#include "machine/gcc_false_positives.h"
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
  // Each run numbered in turn, its steps all in its stretches, each stretch's lowest value at
  // most its highest, a stretch without a finite value marked as a gap.
  const std::uint64_t width = trace->stepsPerColumn();
  for (std::size_t r = 0; r < trace->runs().size(); ++r) {
    const outputs::TraceRun& run = trace->runs()[r];
    if (run.number != static_cast<long>(r) + 1) std::abort();
    std::uint64_t steps = 0;
    for (const outputs::TraceColumn& c : run.columns) {
      if (c.first % width != 0 || c.first < steps || c.count == 0 || c.count > width) std::abort();
      steps = c.first + c.count;
      for (std::size_t q = 0; q < outputs::QuantityCount; ++q) {
        if (std::isnan(c.lo[q]) != std::isnan(c.hi[q]) || c.lo[q] > c.hi[q]) std::abort();
        if (std::isnan(c.lo[q]) && !(c.gaps & (1u << q))) std::abort();
      }
    }
    if (steps != run.steps) std::abort();
  }
  if (width != 1) return 0;

  // Step by step, what was read, written again as a record (slots kept below 299, so that no
  // run is taken for a wrap), reads back to the same values bit for bit.
  std::string again = "run,n";
  CIRCULUS_GCC12_RESTRICT_BEGIN
  for (std::string_view name : outputs::QuantityNames) again += "," + std::string(name);
  CIRCULUS_GCC12_RESTRICT_END
  again += '\n';
  for (const outputs::TraceRun& run : trace->runs()) {
    for (const outputs::TraceColumn& c : run.columns) {
      again += std::to_string(run.number) + "," + std::to_string(c.first % 298 + 1);
      for (std::size_t q = 0; q < outputs::QuantityCount; ++q) {
        again += ',';
        // A step's one value: the finite one, or a gap (written as NaN).
        outputs::AppendRecordValue(again, c.lo[q]);
      }
      again += '\n';
    }
  }
  const auto reread = Read(again, error);
  if (!reread || reread->runs().size() != trace->runs().size()) std::abort();
  for (std::size_t r = 0; r < trace->runs().size(); ++r) {
    const auto& a = trace->runs()[r].columns;
    const auto& b = reread->runs()[r].columns;
    if (a.size() != b.size()) std::abort();
    for (std::size_t i = 0; i < a.size(); ++i) {
      for (std::size_t q = 0; q < outputs::QuantityCount; ++q) {
        if (!SameValue(a[i].lo[q], b[i].lo[q]) || !SameValue(a[i].hi[q], b[i].hi[q])) std::abort();
      }
    }
  }
  return 0;
}
