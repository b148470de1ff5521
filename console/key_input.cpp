#include <string>

#include "console/text_console.h"

namespace console {

namespace {

std::string KeyText(machine::Key k) {
  if (k.code == 0) return std::string{'\0', static_cast<char>(k.scan)};
  return std::string(1, static_cast<char>(k.code));
}

}  // namespace

std::string TextConsole::PollKey() {
  const auto k = pc_.pollKey();
  return k ? KeyText(*k) : std::string();
}

std::string TextConsole::WaitKey() { return KeyText(pc_.waitKey()); }

}  // namespace console
