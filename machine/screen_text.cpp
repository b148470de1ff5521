/*
 * Flattens the adapter's character grid into text, row by row.
 */
#include "machine/screen_text.h"

namespace machine {

std::string ScreenText(const Adapter& a) {
  std::string out;
  for (int r = 1; r <= Adapter::Rows; ++r) {
    std::string line;
    for (int c = 1; c <= a.columns(); ++c) {
      const unsigned char ch = a.cell(r, c);
      line += (ch < 32 || ch == 127) ? ' ' : static_cast<char>(ch);
    }
    // On an all-blank row, npos + 1 wraps to 0 and erases everything.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace machine
