#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/shared/device.h"

namespace frontends {

// A lesson's caption as the lines of a band WIDTH characters wide, in plain printable ASCII
// (what every front-end's font has): words kept whole where they fit and broken where one is
// longer than a line, an arrow written "->", any other character outside ASCII as '?', and
// control characters (escapes a terminal would obey) dropped. At most MAXLINES lines, the last
// ending in "..." when the caption is longer; a waiting lesson's note comes last, on its own.
std::vector<std::string> CaptionLines(const LessonCaption& caption, std::size_t width, std::size_t maxLines);

}  // namespace frontends
