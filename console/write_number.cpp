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
  scratch_.clear();
  for (Real v : values) AppendPicture(scratch_, v, p);
  // The fields follow each other with no fitting rule: a field at the end of a row runs on.
  WriteRaw(scratch_);
  if (ending == Ending::NewLine) LineEnd();
}

}  // namespace console
