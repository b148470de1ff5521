// PLACEHOLDER until the number forms land.
#include <cstdio>

#include "console/text_console.h"

namespace console {

void TextConsole::WriteNumber(Real value, Ending ending) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " %g ", static_cast<double>(value));
  WriteText(buf, ending);
}

void TextConsole::WriteFormatted(std::string_view picture, std::span<const Real> values, Ending ending) {
  for (Real v : values) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", static_cast<int>(picture.size()), 2, static_cast<double>(v));
    WriteRaw(buf);
  }
  if (ending == Ending::NewLine) LineEnd();
}

}  // namespace console
