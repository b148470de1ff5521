#include "console/free_number.h"

#include <cmath>

#include "console/significant_digits.h"

namespace console {

void AppendFreeNumber(std::string& out, core::Real value) {
  if (std::isnan(value)) {
    out += " NaN ";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? " Inf " : "-Inf ";
    return;
  }
  SignificantDigits d = NineDigits(value);
  d.RoundToCount(7);
  // Minus zero is written as zero: it is no negative number.
  out += (d.negative && d.count > 0) ? '-' : ' ';
  if (d.count == 0) {
    out += "0 ";
    return;
  }
  const auto digit = [&](int i) { return static_cast<char>('0' + d.digit[static_cast<std::size_t>(i)]); };
  const int lastPlace = d.exponent - (d.count - 1);
  if (lastPlace >= -7 && d.exponent <= 6) {
    // Integer digits (completed with zeros up to the point), then the rest after the point;
    // below 1 the text begins with the point itself.
    for (int place = d.exponent; place >= 0; --place) out += static_cast<char>('0' + d.at(place));
    if (lastPlace < 0) {
      out += '.';
      for (int place = -1; place >= lastPlace; --place) out += static_cast<char>('0' + d.at(place));
    }
  } else {
    out += digit(0);
    if (d.count > 1) {
      out += '.';
      for (int i = 1; i < d.count; ++i) out += digit(i);
    }
    AppendExponent(out, d.exponent);
  }
  out += ' ';
}

std::string FreeNumberText(core::Real value) {
  std::string out;
  AppendFreeNumber(out, value);
  return out;
}

}  // namespace console
