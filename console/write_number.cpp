#include <array>

#include "console/free_number.h"
#include "console/number_picture.h"
#include "console/text_console.h"

namespace console {

void TextConsole::WriteNumber(Real value, Ending ending) {
  scratch_.clear();
  AppendFreeNumber(scratch_, value);
  // The fitting rule takes the whole text, trailing space included.
  WriteText(scratch_, ending);
}

void TextConsole::WriteFormatted(std::string_view picture, std::span<const Real> values, Ending ending) {
  const NumberPicture p = NumberPicture::Parse(picture);
  // The fields follow each other with no fitting rule: a field at the end of a row runs on,
  // so each may be written as soon as it is made. The pictures of the screens fit the room of
  // a field on the stack; a longer one is made in the console's own string.
  std::array<char, 64> field;
  for (Real v : values) {
    if (p.room() <= field.size()) {
      WriteRaw(std::string_view(field.data(), WritePicture(field.data(), v, p)));
    } else {
      scratch_.clear();
      AppendPicture(scratch_, v, p);
      WriteRaw(scratch_);
    }
  }
  if (ending == Ending::NewLine) LineEnd();
}

}  // namespace console
