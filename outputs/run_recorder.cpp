#include "outputs/run_recorder.h"

#include "outputs/record_format.h"

namespace outputs {

void AppendRecordValue(std::string& row, core::Real value) { AppendField(row, RealValue(value)); }

bool RunRecorder::open(const std::string& path, std::string& error) {
  run_ = 0;
  if (!file_.open(path, error)) return false;
  file_.write(CsvHeader(RecordColumns()) + "\n");
  return true;
}

bool RunRecorder::record(const core::Model& m) {
  if (!file_.isOpen()) return true;
  const std::size_t n = m.currentSlot();
  if (n == 1) ++run_;
  return file_.write(CsvRow(RecordColumns(), RecordStep{m, run_, n}));
}

bool RunRecorder::close(std::string& error) { return file_.commitIfOpened(error); }

}  // namespace outputs
