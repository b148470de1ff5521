#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/real.h"

namespace console {

// A fixed-width number field such as "####.####": `before` positions before the decimal point
// and `decimals` after it. A picture without a point writes no point.
struct NumberPicture {
  int before = 0;
  int decimals = 0;
  bool point = false;

  // Reads the digit marks of a picture text: "#" marks, optionally a point and more marks.
  static NumberPicture Parse(std::string_view text);
  int width() const { return before + (point ? 1 + decimals : 0); }
  // The most characters one number written through the picture can take.
  std::size_t room() const;
};

// One Real written through a picture: right-aligned in the field, rounded at the last decimal
// with halves away from zero; a number that needs up to four positions more than the picture
// has is written in full after a "%", a wider one as "%" and an exponential field. NaN and the
// infinities are written "NaN", "Inf" and "-Inf", right-aligned in the field, or after a "%"
// where the field is too narrow for them.
void AppendPicture(std::string& out, core::Real value, const NumberPicture& picture);
// The same into `room`, which holds picture.room() characters; returns how many it wrote.
std::size_t WritePicture(char* room, core::Real value, const NumberPicture& picture) noexcept;
std::string PictureText(core::Real value, const NumberPicture& picture);

}  // namespace console
