#include "console/typed_number.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace console {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr long ExponentLimit = 100000;  // far beyond any Real; keeps the sum from overflowing

}  // namespace

TypedNumber ParseTypedNumber(std::string_view line) {
  std::size_t i = 0;
  const auto more = [&] { return i < line.size(); };
  while (more() && IsBlank(line[i])) ++i;

  bool negative = false;
  if (more() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';

  std::string digits;  // integer and fraction digits, the point left out
  int integerCount = 0;
  while (more() && IsDigit(line[i])) digits += line[i++], ++integerCount;
  if (more() && line[i] == '.') {
    ++i;
    while (more() && IsDigit(line[i])) digits += line[i++];
  }

  long exponent = 0;
  if (more() && (line[i] == 'E' || line[i] == 'e' || line[i] == 'D' || line[i] == 'd')) {
    ++i;
    bool exponentNegative = false;
    if (more() && (line[i] == '+' || line[i] == '-')) exponentNegative = line[i++] == '-';
    while (more() && IsDigit(line[i])) {
      if (exponent < ExponentLimit) exponent = exponent * 10 + (line[i] - '0');
      ++i;
    }
    if (exponentNegative) exponent = -exponent;
  }

  while (more() && IsBlank(line[i])) ++i;
  if (more()) return {TypedNumberKind::NotANumber, 0};

  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return {TypedNumberKind::Number, 0};  // no digit, or only zeros

  // value = 0.d1d2... * 10^order, with d1 the first digit that is not zero.
  const long order = (integerCount - static_cast<long>(first)) + exponent;
  std::string text = negative ? "-0." : "0.";
  text.append(digits, first);
  text += 'e';
  text += std::to_string(order);

  // strtof rounds correctly to the nearest Real (the C library of every build does); the
  // digits are not all zeros, so a zero result lies below the smallest subnormal.
  char* end = nullptr;
  core::Real value = std::strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return {TypedNumberKind::NotANumber, 0};
  if (std::isinf(value)) return {TypedNumberKind::Overflow, 0};
  if (value == 0) value = 0;  // no minus zero
  return {TypedNumberKind::Number, value};
}

}  // namespace console
