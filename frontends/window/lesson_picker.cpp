#include "frontends/window/lesson_picker.h"

#include <algorithm>

namespace frontends::window {

LessonPicker::Outcome LessonPicker::take(machine::Key key) {
  if (key == machine::EscKey) return Outcome::Back;
  if (lessons_.empty()) return Outcome::Stays;
  if (key == machine::EnterKey) return Outcome::Chosen;
  if (key == machine::Key{0, machine::scan::Up} && picked_ > 0) --picked_;
  if (key == machine::Key{0, machine::scan::Down} && picked_ + 1 < lessons_.size()) ++picked_;
  if (key == machine::Key{0, machine::scan::Home}) picked_ = 0;
  if (key == machine::Key{0, machine::scan::End}) picked_ = lessons_.size() - 1;
  // 1 to 9 for the first nine, 0 for the tenth, as the list numbers them.
  if (key.code >= '0' && key.code <= '9') {
    const std::size_t n = key.code == '0' ? 9 : static_cast<std::size_t>(key.code - '1');
    if (n < lessons_.size()) {
      picked_ = n;
      return Outcome::Chosen;
    }
  }
  return Outcome::Stays;
}

namespace {

constexpr std::size_t PanelColumns = 74;  // the characters a panel line holds

// `text` in lines of at most `width` characters, broken at spaces.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines{""};
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.emplace_back();
    lines.back() += (lines.back().empty() ? "" : " ") + word;
    start = end + 1;
  }
  return lines;
}

}  // namespace

// A line a lesson, its number and title; the picked one's name and whole title below the list.
std::vector<PanelLine> LessonPicker::lines() const {
  std::vector<PanelLine> lines{{"Lessons", PanelLine::Kind::Heading}, {""}};
  if (lessons_.empty()) lines.push_back({"No lessons were found beside the program's picture file."});
  for (std::size_t i = 0; i < lessons_.size(); ++i) {
    const LessonEntry& l = lessons_[i];
    const std::string number = i < 9 ? std::to_string(i + 1) : i == 9 ? "0" : " ";
    std::string line = number + "  " + (l.title.empty() ? l.name : l.title);
    if (line.size() > PanelColumns) line = line.substr(0, PanelColumns - 3) + "...";
    lines.push_back({line, i == picked_ ? PanelLine::Kind::Picked : PanelLine::Kind::Plain});
  }
  lines.push_back({""});
  if (!lessons_.empty()) {
    const LessonEntry& l = lessons_[picked_];
    for (const std::string& w : Wrapped(l.name + ": " + l.title, PanelColumns)) lines.push_back({w});
    lines.push_back({""});
  }
  lines.push_back(
      {lessons_.empty() ? "Esc: back" : "Up, Down and Enter, or its number: play it from the start.  Esc: back",
       PanelLine::Kind::Heading});
  return lines;
}

}  // namespace frontends::window
