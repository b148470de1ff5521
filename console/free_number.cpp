#include "console/free_number.h"

#include <cmath>

#include "console/field_writer.h"
#include "console/significant_digits.h"

namespace console {

namespace {

// The longest free form: "-", seven digits, the point and the exponent, or the point, seven
// leading zeros and one digit; then the trailing space.
constexpr std::size_t LongestFree = 16;

void WriteFreeNumber(FieldWriter& w, core::Real value) {
  if (std::isnan(value)) return w.put(" NaN ");
  if (std::isinf(value)) return w.put(value > 0 ? " Inf " : "-Inf ");

  SignificantDigits d = NineDigits(value);
  d.RoundToCount(7);
  // Minus zero is written as zero: it is no negative number.
  w.put((d.negative && d.count > 0) ? '-' : ' ');
  if (d.count == 0) return w.put("0 ");

  const int lastPlace = d.exponent - (d.count - 1);
  if (lastPlace >= -7 && d.exponent <= 6) {
    // Integer digits (completed with zeros up to the point), then the rest after the point;
    // below 1 the text begins with the point itself.
    for (int place = d.exponent; place >= 0; --place) w.digit(d.at(place));
    if (lastPlace < 0) {
      w.put('.');
      for (int place = -1; place >= lastPlace; --place) w.digit(d.at(place));
    }
  } else {
    w.digit(d.digit[0]);
    if (d.count > 1) {
      w.put('.');
      for (int i = 1; i < d.count; ++i) w.digit(d.digit[static_cast<std::size_t>(i)]);
    }
    w.exponent(d.exponent);
  }
  w.put(' ');
}

}  // namespace

void AppendFreeNumber(std::string& out, core::Real value) {
  const std::size_t start = out.size();
  out.resize(start + LongestFree);
  FieldWriter w(out.data() + start, LongestFree);
  WriteFreeNumber(w, value);
  out.resize(start + w.written());
}

std::string FreeNumberText(core::Real value) {
  std::string out;
  AppendFreeNumber(out, value);
  return out;
}

}  // namespace console
