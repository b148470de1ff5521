// The results-table reader of --plot-steady on arbitrary bytes, two ways. As a file: it refuses
// with one line naming the file, or reads a curve with a point for each session (a sweep) or
// each row (one session). As the texts of a row: a table written with them as its session stamp
// and lesson reads back through the table's one CSV reader field for field.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/menu_state.h"
#include "core/model_state.h"
#include "outputs/csv_reader.h"
#include "outputs/results_format.h"
#include "outputs/steady_curve.h"

namespace {

// The readers open a file by name: a file in memory, reached through its descriptor's name.
class MemoryFile {
 public:
  MemoryFile() : fd_(::memfd_create("circulus-fuzz-results", MFD_CLOEXEC)) {
    if (fd_ < 0) std::abort();
  }
  ~MemoryFile() { ::close(fd_); }
  void hold(const std::string& bytes) {
    if (::ftruncate(fd_, 0) != 0) std::abort();
    if (!bytes.empty() && ::pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
      std::abort();
    }
  }
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

MemoryFile& File() {
  static MemoryFile file;
  return file;
}

void ReadAsTable(const std::string& bytes) {
  File().hold(bytes);
  std::string error;
  const auto curve = outputs::ReadSteadyCurve(File().path(), error);
  if (!curve) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    if (!error.starts_with(File().path()) && !error.starts_with("cannot read ")) std::abort();
    return;
  }
  for (const std::string& note : curve->notes) {
    if (note.find('\n') != std::string::npos || !note.starts_with(File().path())) std::abort();
  }
}

// A text field as the table writes it: one that a spreadsheet would take for a formula has a
// quote in front.
std::string Guarded(const std::string& text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos ? "'" + text : text;
}

void WriteAndReadBack(const std::string& bytes) {
  const std::size_t half = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % (bytes.size() + 1);
  const outputs::SessionStamp stamp{bytes.substr(0, half), bytes.substr(half)};
  static const core::Model model = [] {
    core::Model m;
    core::MenuState menu;
    core::InitialiseModel(m, menu);
    m.N = 1;
    return m;
  }();
  const core::MenuState menu;
  std::string table = outputs::ResultsHeader() + "\n";
  for (long run = 1; run <= 2; ++run) {
    table += outputs::CsvRow(outputs::ResultsColumns(),
                             outputs::ResultsRow{model, menu, core::RunEnding::StopKey, stamp, run, 1});
  }
  if (table.size() > outputs::ResultsBounds.rowBytes) return;
  File().hold(table);
  outputs::CsvReader in(outputs::ResultsBounds);
  std::string error;
  if (!in.open(File().path(), error)) std::abort();
  std::vector<std::string> f;
  for (int row = 0; row < 3; ++row) {
    if (in.next(f, error) != outputs::CsvReader::Result::Row) std::abort();
    if (f.size() != outputs::ResultsColumns().size()) std::abort();
    if (row > 0 && (f[0] != Guarded(stamp.started) || f[1] != Guarded(stamp.lesson) || f[2] != std::to_string(row))) {
      std::abort();
    }
  }
  if (in.next(f, error) != outputs::CsvReader::Result::End) std::abort();
  error.clear();
  const auto curve = outputs::ReadSteadyCurve(File().path(), error);
  if (!curve || curve->sweep || curve->points.size() != 2 || !curve->notes.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadAsTable(bytes);
  WriteAndReadBack(bytes);
  return 0;
}
