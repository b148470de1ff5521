#pragma once
#include <string>

#include "core/menu_state.h"
#include "core/model_state.h"
#include "core/run_hooks.h"
#include "outputs/output_file.h"

namespace outputs {

// The results screens of a session as a table: one CSV row per summary shown, added to the
// rows the file already has, so that one table can gather several sessions. A new (or empty)
// file gets the header. The table is put in place whole when the program ends; until then the
// file keeps the rows it had.
class ResultsTable {
 public:
  static const char* const Header;

  // Opens the output, keeping the rows of an existing table; false with `error` set.
  bool open(const std::string& path, std::string& error);
  bool isOpen() const { return file_.isOpen(); }
  // The row of the summary now shown: run number, how the run ended, N, the OLD and the NEW
  // rows and the parameters and flags of the menu as they were for the run.
  void add(const core::Model& m, const core::MenuState& menu, long run, core::RunEnding ending);
  // Puts the table in place; false with `error` set when it could not be written.
  bool close(std::string& error);
  OutputFile& file() { return file_; }

 private:
  OutputFile file_;
};

}  // namespace outputs
