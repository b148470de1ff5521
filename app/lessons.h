#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

// A lesson shipped with the program: its name (as the page's #lesson= gives it) and file.
struct Lesson {
  std::string name;
  std::string path;
  std::string title;  // its file's first comment line
};

// The shipped lessons, by name: the first folder of them found (lessons/ in the installed data
// folder; examples/ of the source tree, for a program run from its build folder). Empty when
// there are none.
std::vector<Lesson> ShippedLessons();

// The lessons of one folder (NAME.keys), by name; one that cannot be read has why in place of
// its title, so that a broken file is seen in the list rather than missing from it.
std::vector<Lesson> LessonsIn(const std::string& folder);

// The file of the lesson NAME; nothing, with `error` set, when no lesson has that name (a name
// is never a path).
std::optional<std::string> FindLesson(const std::string& name, std::string& error);

// The lessons, one a line: the name and its title.
std::string LessonList(const std::vector<Lesson>& lessons);

}  // namespace app
