#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace machine {

// How many characters of outside text a message or a title repeats at most.
inline constexpr std::size_t ShownTextChars = 120;

// True when the terminal (as the locale tells it: LC_ALL, LC_CTYPE or LANG) reads UTF-8.
// Elsewhere a byte from 0x80 to 0x9F is a control of its own (an 8-bit CSI, OSC or ST).
bool TerminalReadsUtf8();

// Outside text (a file's line, a name, a field of a table) made safe to show on one line of a
// terminal, a window's title or a page: every control character (C0, DEL, C1 whether as one
// byte or in its UTF-8 form) and line end, every byte that is not valid UTF-8, and where `utf8`
// is false every byte from 0x80 up, is written as \xHH; a text longer than `maxChars`
// characters is cut there and ends in "...". Nothing in the result can start a terminal
// command or a new line.
std::string ShownText(std::string_view text, std::size_t maxChars = ShownTextChars, bool utf8 = TerminalReadsUtf8());

}  // namespace machine
