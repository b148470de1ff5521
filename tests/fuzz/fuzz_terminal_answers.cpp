// The reader of the terminal's answers to its questions on arbitrary bytes: what it finds is
// within what the bytes could say (no sixel before the device attributes, no longer a version than
// the bytes), and what it passes on as typed is made
// only of the bytes it was given, never more of them.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frontends/terminal/terminal_query.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const frontends::terminal::TerminalAnswers a = frontends::terminal::ReadAnswers(bytes);
  if (a.typed.size() > bytes.size()) std::abort();
  for (const char c : a.typed) {
    if (bytes.find(c) == std::string_view::npos) std::abort();
  }
  if (a.fences < 0 || (!a.answered() && a.sixel) || a.version.size() > bytes.size()) std::abort();
  return 0;
}
