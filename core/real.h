#pragma once
#include <cmath>

namespace core {

// Every model quantity, counter and typed number: IEEE single precision, each operation
// rounded to the nearest Real (built with -ffp-contract=off and no fast-math).
using Real = float;

// A Real made a whole number for a slot, a row, a column or a screen position: nearest whole
// number, halves away from zero. What is not a finite number names no place, and gives `none`.
inline long WholeNumber(Real r, long none = 0) {
  if (!std::isfinite(r) || std::fabs(r) > 1.0e9f) return none;
  return std::lround(r);
}

}  // namespace core
