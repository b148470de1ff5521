#include "frontends/window/title_bar.h"

namespace frontends::window {

std::string TitleText(const TitleParts& t) {
  if (!t.end.empty()) return t.program + " - " + t.end + " (press a key to close)";
  std::string title = t.program;
  for (const std::string* part : {&t.lesson, t.note.empty() ? &t.legend : &t.note}) {
    if (!part->empty()) title += " - " + *part;
  }
  if (t.muted) title += " - sound off";
  return title;
}

}  // namespace frontends::window
