#include "console/significant_digits.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace console {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr int MaxPow5 = 44;  // m * 5^44 < 2^24 * 2^102.2 still fits in 128 bits
constexpr int MaxPow10 = 30;  // the largest float is below 10^39, so t = e - 8 <= 30

constexpr std::array<Wide, MaxPow5 + 1> Pow5 = [] {
  std::array<Wide, MaxPow5 + 1> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
  return p;
}();

constexpr std::array<Wide, MaxPow10 + 1> Pow10 = [] {
  std::array<Wide, MaxPow10 + 1> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// 10^k as doubles for k = -46 .. 39, to pick the decimal exponent before the exact scaling;
// a table entry that is off by its rounding only costs one more scaling below.
constexpr int Pow10Low = -46;
const std::array<double, 86> Pow10Double = [] {
  std::array<double, 86> p{};
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = std::pow(10.0, static_cast<int>(i) + Pow10Low);
  return p;
}();

constexpr std::uint64_t Nine = 1000000000;  // 10^9: one past the largest nine-digit number
constexpr std::uint64_t Eight = 100000000;

constexpr int MaxNarrowPow5 = 17;  // m * 5^17 < 2^24 * 2^39.5 still fits in 64 bits

// Scale below in 64-bit arithmetic, for the magnitudes of everyday numbers (from about 1E-9 to
// 1E8), which need no wider: WebAssembly has no 128-bit arithmetic and calls a routine for each
// wide operation. The same results; false where the narrow form does not apply.
bool ScaleNarrow(std::uint64_t m, int q, int s, std::uint64_t& whole, int& half) {
  if (s < 0 || s > MaxNarrowPow5) return false;
  const std::uint64_t x = m * static_cast<std::uint64_t>(Pow5[static_cast<std::size_t>(s)]);
  const int shift = q + s;
  if (shift >= 0) {
    // x * 2^shift >= 10^10 exactly when x > (10^10 - 1) / 2^shift.
    if (shift > 40 || x > (Nine * 10 - 1) >> shift) return false;
    whole = x << shift;
    half = -1;
    return true;
  }
  const int k = -shift;
  if (k >= 64) return false;
  const std::uint64_t w = x >> k;
  if (w >= Nine * 10) return false;
  const std::uint64_t rest = x & ((std::uint64_t{1} << k) - 1);
  const std::uint64_t mid = std::uint64_t{1} << (k - 1);
  whole = w;
  half = rest < mid ? -1 : (rest == mid ? 0 : 1);
  return true;
}

// Scale below in 128-bit arithmetic. Kept out of line: it is seldom needed, and its size would
// crowd the common path.
[[gnu::noinline]] bool ScaleWide(std::uint64_t m, int q, int s, std::uint64_t& whole, int& half) {
  if (s >= 0) {
    if (s > MaxPow5) return false;
    const Wide x = static_cast<Wide>(m) * Pow5[static_cast<std::size_t>(s)];
    const int shift = q + s;  // 10^s = 5^s * 2^s
    if (shift >= 0) {
      if (shift > 40) return false;  // only a wrong exponent guess gets here
      const Wide w = x << shift;
      if (w >= static_cast<Wide>(Nine) * 10) return false;
      whole = static_cast<std::uint64_t>(w);
      half = -1;
      return true;
    }
    const int k = -shift;
    if (k >= 127) return false;
    const Wide w = x >> k;
    if (w >= static_cast<Wide>(Nine) * 10) return false;
    const Wide rest = x & ((static_cast<Wide>(1) << k) - 1);
    const Wide mid = static_cast<Wide>(1) << (k - 1);
    whole = static_cast<std::uint64_t>(w);
    half = rest < mid ? -1 : (rest == mid ? 0 : 1);
    return true;
  }
  const int t = -s;
  if (t > MaxPow10 || q < 0 || q > 104) return false;
  const Wide x = static_cast<Wide>(m) << q;
  const Wide d = Pow10[static_cast<std::size_t>(t)];
  const Wide w = x / d;
  if (w >= static_cast<Wide>(Nine) * 10) return false;
  const Wide rest2 = (x % d) * 2;
  whole = static_cast<std::uint64_t>(w);
  half = rest2 < d ? -1 : (rest2 == d ? 0 : 1);
  return true;
}

// The whole part of m * 2^q * 10^s and how the fraction compares with one half (-1, 0, 1);
// false when the exact product does not fit the 128-bit arithmetic.
bool Scale(std::uint64_t m, int q, int s, std::uint64_t& whole, int& half) {
  return ScaleNarrow(m, q, s, whole, half) || ScaleWide(m, q, s, whole, half);
}

// The digits of a nine-digit number (which fits 32 bits, whose division by ten is a short
// multiplication).
void SetDigits(SignificantDigits& r, std::uint32_t nine, int exponent) {
  for (int i = 8; i >= 0; --i) {
    r.digit[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(nine % 10);
    nine /= 10;
  }
  r.count = 9;
  r.exponent = exponent;
}

// The same digits through the C library, for the few magnitudes (below about 1E-36) whose
// exact scaling would not fit the wide arithmetic.
void DigitsFromPrintf(SignificantDigits& r, core::Real value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.8e", static_cast<double>(value < 0 ? -value : value));
  auto nine = static_cast<std::uint32_t>(text[0] - '0');
  for (int i = 2; i <= 9; ++i) nine = nine * 10 + static_cast<std::uint32_t>(text[i] - '0');
  int exponent = 0;
  std::sscanf(text + 11, "%d", &exponent);
  SetDigits(r, nine, exponent);
}

}  // namespace

void SignificantDigits::RoundToCount(int n) noexcept {
  if (n >= count) {
    // Nothing dropped; only trailing zeros go.
  } else if (n < 0 || (n == 0 && digit[0] < 5)) {
    count = 0;
  } else if (n == 0) {
    // The whole value rounds up to one unit of the place just above its leading digit.
    digit[0] = 1;
    count = 1;
    ++exponent;
  } else {
    const bool up = digit[static_cast<std::size_t>(n)] >= 5;
    count = n;
    if (up) {
      int i = n - 1;
      while (i >= 0 && digit[static_cast<std::size_t>(i)] == 9) digit[static_cast<std::size_t>(i--)] = 0;
      if (i >= 0) {
        ++digit[static_cast<std::size_t>(i)];
      } else {
        digit[0] = 1;
        count = 1;
        ++exponent;
      }
    }
  }
  while (count > 0 && digit[static_cast<std::size_t>(count - 1)] == 0) --count;
}

SignificantDigits NineDigits(core::Real value) noexcept {
  SignificantDigits r;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  r.negative = (bits >> 31) != 0;
  const std::uint32_t biased = (bits >> 23) & 0xFFu;
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  if (biased == 0 && fraction == 0) return r;

  // value = m * 2^q exactly.
  const std::uint64_t m = biased == 0 ? fraction : (fraction | 0x800000u);
  const int q = biased == 0 ? -149 : static_cast<int>(biased) - 150;
  const int log2 = (63 - std::countl_zero(m)) + q;
  // floor(log2 * log10(2)) is the decimal exponent or one less than it.
  int e = (log2 * 78913) >> 18;
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude >= Pow10Double[static_cast<std::size_t>(e + 1 - Pow10Low)]) ++e;

  std::uint64_t whole = 0;
  int half = 0;
  for (int tries = 0;; ++tries) {
    if (tries == 3 || !Scale(m, q, 8 - e, whole, half)) {
      DigitsFromPrintf(r, value);
      return r;
    }
    if (whole >= Nine) {
      ++e;
    } else if (whole < Eight) {
      --e;
    } else {
      break;
    }
  }
  if (half > 0 || (half == 0 && (whole & 1u))) ++whole;
  if (whole == Nine) {
    whole = Eight;
    ++e;
  }
  SetDigits(r, static_cast<std::uint32_t>(whole), e);  // below 10^9 here
  return r;
}

}  // namespace console
