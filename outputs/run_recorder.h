#pragma once
#include <cstdio>
#include <string>

#include "core/model_state.h"

namespace outputs {

// Writes every shown step as a CSV line: run number, slot and the fourteen quantities of the
// slot, each with 9 significant digits so that it reads back exactly. A run begins at every
// slot 1, the continuous wrap included.
class RunRecorder {
 public:
  RunRecorder() = default;
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;
  ~RunRecorder() { close(); }

  // Opens (and truncates) the file and writes the header; false with `error` set on failure.
  bool open(const std::string& path, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  void record(const core::Model& m);
  // Closes the file; false when something could not be written.
  bool close();

 private:
  std::FILE* file_ = nullptr;
  long run_ = 0;
};

}  // namespace outputs
