#pragma once
#include <span>
#include <string>

#include "core/menu_state.h"
#include "core/model_state.h"
#include "core/run_hooks.h"
#include "outputs/csv_columns.h"
#include "outputs/csv_reader.h"

namespace outputs {

// What tells one session's rows from another's in a table that gathers several: when the
// session started (ISO 8601, local time with its offset from UTC, to the microsecond) and the
// file name of the lesson it played (empty when none).
struct SessionStamp {
  std::string started;
  std::string lesson;
};

// What one row of the results table describes: the summary now shown, of the session's run
// `run` (its runs counted as its results screens), which ended as `ending` at slot `n`.
struct ResultsRow {
  const core::Model& m;
  const core::MenuState& menu;
  core::RunEnding ending;
  const SessionStamp& session;
  long run;
  std::size_t n;
};

// The results table (--results): one row a results screen, in these columns.
std::span<const CsvColumn<ResultsRow>> ResultsColumns();
// Its header line, without the line end.
const std::string& ResultsHeader();

// How much of a results table its reader takes: a row is some 1,000 bytes, and a table of some
// million results screens (a sweep of half a million sessions) is read whole.
inline constexpr CsvBounds ResultsBounds{64 * 1024, std::uint64_t{1} << 30};

}  // namespace outputs
