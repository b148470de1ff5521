#include "frontends/terminal/caption_rows.h"

#include <algorithm>

#include "frontends/shared/caption_lines.h"

namespace frontends::terminal {

namespace {
constexpr int ScreenRows = 25;
constexpr int MostRows = 3;
}  // namespace

int CaptionRows(int rows, bool captioned) { return captioned ? std::clamp(rows - ScreenRows, 0, MostRows) : 0; }

std::string CaptionRowsText(const LessonCaption& caption, int columns, int rows, int count) {
  if (count <= 0 || columns <= 0) return "";
  const auto lines = CaptionLines(caption, static_cast<std::size_t>(columns - 1), static_cast<std::size_t>(count));
  std::string out =
      "\x1b"
      "7";  // the cursor kept
  for (int i = 0; i < count; ++i) {
    out += "\x1b[" + std::to_string(rows - count + 1 + i) + ";1H\x1b[0m\x1b[2K";
    if (static_cast<std::size_t>(i) >= lines.size()) continue;
    const bool note = caption.waiting && static_cast<std::size_t>(i) + 1 == lines.size();
    out += note ? "\x1b[1m" + lines[static_cast<std::size_t>(i)] + "\x1b[0m" : lines[static_cast<std::size_t>(i)];
  }
  return out +
         "\x1b"
         "8";
}

}  // namespace frontends::terminal
