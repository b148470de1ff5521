#pragma once
#include <optional>
#include <string>
#include <vector>

#include "frontends/window/overlay_panel.h"
#include "machine/keyboard.h"

namespace frontends::window {

// A lesson shipped with the program, as the window offers it.
struct LessonEntry {
  std::string name;  // "starling"
  std::string title;  // its file's first comment line
  std::string path;
};

// The list of lessons over the screen: Up and Down move, Enter (or the lesson's number) plays
// the one picked, Esc goes back to the program.
class LessonPicker {
 public:
  enum class Outcome { Stays, Back, Chosen };

  explicit LessonPicker(std::vector<LessonEntry> lessons) : lessons_(std::move(lessons)) {}

  // Takes one key (as the PC keyboard gives it); on Chosen, `chosen()` names the lesson.
  Outcome take(machine::Key key);
  const LessonEntry& chosen() const { return lessons_[picked_]; }
  std::vector<PanelLine> lines() const;
  bool empty() const { return lessons_.empty(); }

 private:
  std::vector<LessonEntry> lessons_;
  std::size_t picked_ = 0;
};

}  // namespace frontends::window
