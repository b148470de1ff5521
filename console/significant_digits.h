#pragma once
#include <array>
#include <cstdint>

#include "core/real.h"

namespace console {

// A finite Real as its nine significant decimal digits, exactly the digits of "%.8e" (the
// nearest nine-digit decimal, ties to even). Both number forms start from these digits and
// round again from them, so a value is written the same way wherever it appears.
struct SignificantDigits {
  std::array<std::uint8_t, 9> digit{};  // 0..9; digit[0] is the leading one
  int count = 0;  // digits in use; 0 for zero
  int exponent = 0;  // decimal place of digit[0]: it is worth digit[0] * 10^exponent
  bool negative = false;  // the sign bit of the Real (also set for -0)

  // The digit standing at the decimal place 10^place, 0 where no kept digit stands.
  int at(int place) const {
    const int i = exponent - place;
    return (i >= 0 && i < count) ? digit[static_cast<std::size_t>(i)] : 0;
  }
  // Keeps the first `n` digits: when the first digit dropped is 5 or more, the kept ones go up
  // by one in the last place, carrying through nines. Trailing zeros are dropped.
  void RoundToCount(int n) noexcept;
  // Keeps the digits down to the place 10^place, rounding as above.
  void RoundAtPlace(int place) { RoundToCount(exponent - place + 1); }
};

// The nine significant digits of a finite Real.
SignificantDigits NineDigits(core::Real value) noexcept;

}  // namespace console
