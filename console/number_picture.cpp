#include "console/number_picture.h"

#include <cmath>

#include "console/significant_digits.h"

namespace console {

namespace {

constexpr int MaxExcess = 4;  // beyond this the full number gives way to the exponential field

void AppendDigitsAt(std::string& out, const SignificantDigits& d, int fromPlace, int toPlace) {
  for (int place = fromPlace; place >= toPlace; --place) out += static_cast<char>('0' + d.at(place));
}

void AppendDecimals(std::string& out, const SignificantDigits& d, const NumberPicture& p) {
  if (!p.point) return;
  out += '.';
  AppendDigitsAt(out, d, -1, -p.decimals);
}

// What is no number keeps to the field where it can, so that the columns of a table stay put.
void AppendNotFinite(std::string& out, std::string_view text, const NumberPicture& p) {
  const int width = p.width();
  const int length = static_cast<int>(text.size());
  if (length > width) {
    out += '%';
  } else {
    out.append(static_cast<std::size_t>(width - length), ' ');
  }
  out += text;
}

// "%", the sign position, before - 1 digits, the decimals and a two-digit exponent.
void AppendExponential(std::string& out, core::Real value, bool negative, const NumberPicture& p) {
  int lead = p.before - 1;
  if (lead + p.decimals <= 0) lead = 1;  // a field of one position still shows one digit
  SignificantDigits d = NineDigits(value);
  d.RoundToCount(lead + p.decimals);
  // The digits of a rounded zero cannot happen here: only large numbers overflow so far.
  const int exponent = d.exponent - (lead - 1);
  out += '%';
  out += negative ? '-' : ' ';
  AppendDigitsAt(out, d, d.exponent, d.exponent - lead + 1);
  if (p.point) {
    out += '.';
    AppendDigitsAt(out, d, d.exponent - lead, d.exponent - lead - p.decimals + 1);
  }
  AppendExponent(out, exponent);
}

}  // namespace

NumberPicture NumberPicture::Parse(std::string_view text) {
  NumberPicture p;
  std::size_t i = 0;
  while (i < text.size() && text[i] == '#') ++p.before, ++i;
  if (i < text.size() && text[i] == '.') {
    p.point = true;
    ++i;
    while (i < text.size() && text[i] == '#') ++p.decimals, ++i;
  }
  return p;
}

void AppendPicture(std::string& out, core::Real value, const NumberPicture& p) {
  if (std::isnan(value)) return AppendNotFinite(out, "NaN", p);
  if (std::isinf(value)) return AppendNotFinite(out, value > 0 ? "Inf" : "-Inf", p);

  // A negative Real keeps its "-" even when it rounds to zero; minus zero is no negative Real.
  const bool negative = value < 0;
  SignificantDigits d = NineDigits(value);
  d.RoundAtPlace(-p.decimals);
  const int integerDigits = (d.count > 0 && d.exponent >= 0) ? d.exponent + 1 : 0;
  const int needed = integerDigits + (negative ? 1 : 0);

  if (needed <= p.before) {
    int spaces = p.before - needed;
    const bool zeroBeforePoint = integerDigits == 0 && spaces >= 1;
    if (zeroBeforePoint) --spaces;
    out.append(static_cast<std::size_t>(spaces), ' ');
    if (negative) out += '-';
    if (zeroBeforePoint) out += '0';
    AppendDigitsAt(out, d, integerDigits - 1, 0);
    AppendDecimals(out, d, p);
  } else if (needed - p.before <= MaxExcess) {
    out += '%';
    if (negative) out += '-';
    if (integerDigits == 0) out += '0';
    AppendDigitsAt(out, d, integerDigits - 1, 0);
    AppendDecimals(out, d, p);
  } else {
    AppendExponential(out, value, negative, p);
  }
}

std::string PictureText(core::Real value, const NumberPicture& picture) {
  std::string out;
  AppendPicture(out, value, picture);
  return out;
}

}  // namespace console
