// PLACEHOLDER until the line editor lands.
#include <cstdlib>
#include <string>

#include "console/text_console.h"

namespace console {

Real TextConsole::ReadNumber(std::string_view prompt) {
  WriteText(prompt);
  std::string line;
  for (;;) {
    platform::Key k = pc_.waitKey();
    if (k.code == 13) break;
    if (k.code >= 32) {
      line += static_cast<char>(k.code);
      WriteRaw(std::string(1, static_cast<char>(k.code)));
    }
  }
  LineEnd();
  return std::strtof(line.c_str(), nullptr);
}

void TextConsole::PlayTune(std::string_view) {}

}  // namespace console
