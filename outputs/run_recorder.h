#pragma once
#include <string>

#include "core/model_state.h"
#include "outputs/output_file.h"

namespace outputs {

// Writes every shown step as a CSV line: run number, slot and the fourteen quantities of the
// slot, each with 9 significant digits so that it reads back exactly. A run begins at every
// slot 1, the continuous wrap included. The values that are not numbers are written "NaN",
// "inf" and "-inf", as spreadsheets and pandas read them.
class RunRecorder {
 public:
  // Opens the output and writes the header; false with `error` set on failure.
  bool open(const std::string& path, std::string& error);
  bool isOpen() const { return file_.isOpen(); }
  // Writes the row of the latest step; false when it could not be written (error() tells why).
  bool record(const core::Model& m);
  const std::string& error() const { return file_.error(); }
  // Ends the record and puts it in place; false with `error` set when it could not be written.
  bool close(std::string& error);
  OutputFile& file() { return file_; }

 private:
  OutputFile file_;
  long run_ = 0;
};

// One value of a record row: 9 significant digits, or "NaN", "inf", "-inf".
void AppendRecordValue(std::string& row, core::Real value);

}  // namespace outputs
