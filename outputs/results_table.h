#pragma once
#include <cstdio>
#include <string>

#include "core/model_state.h"

namespace outputs {

// How a run that reached the results screen ended.
enum class RunEnding { StopKey, LastSlot, SteadyState };

// Told from the model as the run left it: a run that ends at slot 299 reads no key there;
// otherwise the stop key ended it, or else the steady-state tests did.
RunEnding HowRunEnded(const core::Model& m);

// The results screens of a session as a table: one CSV row per summary shown, appended to the
// file so that one table can gather several sessions. A new (or empty) file gets the header.
class ResultsTable {
 public:
  static const char* const Header;

  ResultsTable() = default;
  ResultsTable(const ResultsTable&) = delete;
  ResultsTable& operator=(const ResultsTable&) = delete;
  ~ResultsTable() { close(); }

  // Opens the file for appending; false with `error` set on failure.
  bool open(const std::string& path, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  // The row of the summary now shown: run number, ending, N, the OLD and the NEW rows and the
  // parameters and flags of the menu as they were for the run. Each row reaches the file at
  // once, so that a session that is cut off loses none.
  void add(const core::Model& m, long run);
  // Closes the file; false when something could not be written.
  bool close();

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace outputs
