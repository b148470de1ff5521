#pragma once
#include <string>

#include "core/menu_state.h"
#include "core/model_state.h"
#include "core/run_hooks.h"
#include "outputs/output_file.h"
#include "outputs/results_format.h"

namespace outputs {

// The stamp of a session starting now, playing the key file `keysFile` (if any). Sessions that
// write one `table` (a file) never get one stamp, however close together they start.
SessionStamp SessionStampNow(const std::string* keysFile, const std::string* table = nullptr);

// The results screens of a session as a table for a lab report: one CSV row per summary shown,
// appended to the file as soon as its screen appears, so that one table gathers several
// sessions (even at once) and a row written stays, however the program ends. A new or empty
// file gets the header first. Its columns are those of ResultsColumns().
class ResultsTable {
 public:
  // Opens the output for appending; refuses a file whose first line is not this table's
  // header (a table of other columns, or no table at all). False with `error` set.
  bool open(const std::string& path, std::string& error);
  bool isOpen() const { return file_.isOpen(); }
  void setSession(SessionStamp stamp) { session_ = std::move(stamp); }
  // Writes the row of the summary now shown: the session, the run (the session's runs counted
  // as its results screens, so that row k is run k), how it ended, N, the OLD and the NEW rows,
  // and the parameters, reflex factors, effective values and flags of the run. The OLD fields
  // of a session's first row are empty: no state came before it. False once the table could
  // not be written (file().error() tells why).
  bool add(const core::Model& m, const core::MenuState& menu, core::RunEnding ending);
  // Ends the table; false with `error` set when a row could not be written.
  bool close(std::string& error);
  OutputFile& file() { return file_; }

 private:
  OutputFile file_;
  SessionStamp session_;
  long rows_ = 0;
};

}  // namespace outputs
