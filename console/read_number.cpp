/*
 * Repeats the prompt until a typed line parses as a number.
 */
#include <string>

#include "console/text_console.h"
#include "console/typed_number.h"
#include "machine/program_end.h"

namespace console {

Real TextConsole::ReadNumber(std::string_view prompt) {
  for (;;) {
    WriteText(prompt);
    const std::string line = ReadLine();
    // ReadLine returns on Enter without ending the row.
    LineEnd();
    const TypedNumber typed = ParseTypedNumber(line);
    if (typed.kind == TypedNumberKind::Number) return typed.value;
    // No return here: an overflow gets the retry message too.
    if (typed.kind == TypedNumberKind::Overflow) WriteText("Overflow", Ending::NewLine);
    WriteText("?Redo from start", Ending::NewLine);
  }
}

}  // namespace console
