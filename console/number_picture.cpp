#include "console/number_picture.h"

#include <cmath>

#include "console/field_writer.h"
#include "console/significant_digits.h"

namespace console {

namespace {

constexpr int MaxExcess = 4;  // beyond this the full number gives way to the exponential field

void PutDigits(FieldWriter& w, const SignificantDigits& d, int fromPlace, int toPlace) {
  for (int place = fromPlace; place >= toPlace; --place) w.digit(d.at(place));
}

void PutDecimals(FieldWriter& w, const SignificantDigits& d, const NumberPicture& p) {
  if (!p.point) return;
  w.put('.');
  PutDigits(w, d, -1, -p.decimals);
}

// What is no number keeps to the field where it can, so that the columns of a table stay put.
void PutNotFinite(FieldWriter& w, std::string_view text, const NumberPicture& p) {
  const int length = static_cast<int>(text.size());
  if (length > p.width()) {
    w.put('%');
  } else {
    w.fill(p.width() - length, ' ');
  }
  w.put(text);
}

// "%", the sign position, before - 1 digits, the decimals and the exponent.
void PutExponential(FieldWriter& w, core::Real value, bool negative, const NumberPicture& p) {
  int lead = p.before - 1;
  if (lead + p.decimals <= 0) lead = 1;  // a field of one position still shows one digit
  SignificantDigits d = NineDigits(value);
  d.RoundToCount(lead + p.decimals);
  w.put('%');
  w.put(negative ? '-' : ' ');
  PutDigits(w, d, d.exponent, d.exponent - lead + 1);
  if (p.point) {
    w.put('.');
    PutDigits(w, d, d.exponent - lead, d.exponent - lead - p.decimals + 1);
  }
  w.exponent(d.exponent - (lead - 1));
}

void WriteField(FieldWriter& w, core::Real value, const NumberPicture& p) {
  if (std::isnan(value)) return PutNotFinite(w, "NaN", p);
  if (std::isinf(value)) return PutNotFinite(w, value > 0 ? "Inf" : "-Inf", p);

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
    w.fill(spaces, ' ');
    if (negative) w.put('-');
    if (zeroBeforePoint) w.put('0');
    PutDigits(w, d, integerDigits - 1, 0);
    PutDecimals(w, d, p);
  } else if (needed - p.before <= MaxExcess) {
    w.put('%');
    if (negative) w.put('-');
    if (integerDigits == 0) w.put('0');
    PutDigits(w, d, integerDigits - 1, 0);
    PutDecimals(w, d, p);
  } else {
    PutExponential(w, value, negative, p);
  }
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

std::size_t NumberPicture::room() const {
  // The widest field: "%", the sign, the digits the picture has and four more (or the lead
  // digits of the exponential field and its exponent), the point and the decimals.
  return static_cast<std::size_t>(before + decimals) + 16;
}

void AppendPicture(std::string& out, core::Real value, const NumberPicture& p) {
  const std::size_t start = out.size();
  out.resize(start + p.room());
  out.resize(start + WritePicture(out.data() + start, value, p));
}

std::size_t WritePicture(char* room, core::Real value, const NumberPicture& p) noexcept {
  FieldWriter w(room, p.room());
  WriteField(w, value, p);
  return w.written();
}

std::string PictureText(core::Real value, const NumberPicture& picture) {
  std::string out;
  AppendPicture(out, value, picture);
  return out;
}

}  // namespace console
