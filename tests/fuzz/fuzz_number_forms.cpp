// The number forms on arbitrary float bit patterns (NaN, the infinities and the subnormals
// included): the free form and every number picture the screens use write a bounded text of
// the defined characters only, and a field never comes out shorter than its picture.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/free_number.h"
#include "console/number_picture.h"

namespace {

constexpr std::string_view Pictures[] = {"######.##", "#####", "####.####", "###", "##.###", "###.##", "###.#", "##.#"};

bool OnlyDefined(const std::string& text) {
  return text.find_first_not_of(" -.0123456789E+%NaInf") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t at = 0; at + 4 <= size; at += 4) {
    std::uint32_t bits;
    std::memcpy(&bits, data + at, 4);
    float value;
    std::memcpy(&value, &bits, 4);

    const std::string free = console::FreeNumberText(value);
    // Sign, at most seven digits, a point, "E+dd" and the trailing space.
    if (free.size() < 3 || free.size() > 14 || !OnlyDefined(free) || free.back() != ' ') std::abort();

    for (std::string_view text : Pictures) {
      const console::NumberPicture picture = console::NumberPicture::Parse(text);
      const std::string field = console::PictureText(value, picture);
      // At most "%", the sign and four positions more than the picture, or the exponential
      // field ("%", the picture and "E+dd").
      if (field.size() < static_cast<std::size_t>(picture.width())) std::abort();
      if (field.size() > static_cast<std::size_t>(picture.width()) + 6) std::abort();
      if (!OnlyDefined(field)) std::abort();
      if (field.size() > static_cast<std::size_t>(picture.width()) && field[0] != '%') std::abort();
    }
  }
  return 0;
}
