// The key-script parser: any text is either refused with a message or gives exactly the keys it
// spells, each literal character and "{{" one key, each named key one key, idle stretches and
// {wait} none.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frontends/shared/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = frontends::KeyScript::Parse(text, error);
  if (!script) {
    if (error.empty()) std::abort();
    return 0;
  }

  // What the text spells, read the simple way.
  std::string literals;  // the characters a literal key carries, 0 for a named key
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') {
      literals += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '{') {
      literals += '{';
      ++i;
    } else {
      const std::size_t close = text.find('}', i);
      if (close == std::string_view::npos) std::abort();  // accepted, so every brace is closed
      const std::string_view name = text.substr(i + 1, close - i - 1);
      // A menu item by name types its number and Enter, and a pause waits for a person: the
      // count of keys below follows neither.
      if (name.starts_with("item ") || name == "pause") return 0;
      if (!name.starts_with("idle ") && name != "wait") literals += '\0';
      i = close;
    }
  }

  std::size_t n = 0;
  while (auto key = script->nextForWait()) {
    if (n >= literals.size()) std::abort();
    if (literals[n] != '\0' && (key->code != static_cast<std::uint8_t>(literals[n]) || key->scan != 0)) std::abort();
    ++n;
  }
  if (n != literals.size() || !script->usedUp()) std::abort();
  return 0;
}
