// The reader of the terminal's answers to its questions on arbitrary bytes: what it finds is
// within what the bytes could say (sizes not negative), and what it passes on as typed is made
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
  if (!a.answered && a.sixel) std::abort();
  return 0;
}
