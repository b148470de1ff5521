#pragma once
#include <span>

#include "core/model_state.h"
#include "outputs/csv_columns.h"
#include "outputs/csv_reader.h"

namespace outputs {

// What one row of the run record describes: a shown step, the run it belongs to (counted from 1,
// a new run at every slot 1, the continuous wrap included) and its slot.
struct RecordStep {
  const core::Model& m;
  long run;
  std::size_t n;
};

// The run record (--record): one row a shown step, in these columns.
std::span<const CsvColumn<RecordStep>> RecordColumns();

// How much of a run record its reader takes: a row is some 200 bytes, and a record of some
// five million steps is read whole.
inline constexpr CsvBounds RecordBounds{64 * 1024, std::uint64_t{1} << 30};

}  // namespace outputs
