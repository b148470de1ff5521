#pragma once
#include <string>

namespace frontends::window {

// What the window's title says, part by part: the program, the lesson, then either a note
// (a picture saved, for a while) or the legend of the keys, and whether the sound is off. An
// end kept in view says only that, and how to close.
struct TitleParts {
  std::string program = "Circulus";
  std::string lesson;  // LessonNote's text, or empty
  std::string note;
  std::string legend;
  bool muted = false;
  std::string end;  // an end kept in view ("File not found", "*Break*"), or empty
};

std::string TitleText(const TitleParts& parts);

}  // namespace frontends::window
