#include "app/lessons.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "frontends/shared/key_script.h"
#include "machine/shown_text.h"
#include "picture/program_files.h"

namespace app {

namespace {

namespace fs = std::filesystem;

bool IsLessonName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

std::vector<Lesson> LessonsIn(const std::string& folder) {
  std::vector<Lesson> lessons;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const fs::path& p = entry.path();
    if (p.extension() != ".keys" || !IsLessonName(p.stem().string()) || !entry.is_regular_file(ec)) continue;
    Lesson lesson{p.stem().string(), p.string(), ""};
    // A lesson that cannot be read is listed all the same, with why in place of its title.
    std::string error;
    auto script = frontends::KeyScript::Load(lesson.path, error);
    lesson.title = machine::ShownText(script ? script->title() : "(cannot be read: " + error + ")");
    lessons.push_back(std::move(lesson));
  }
  std::sort(lessons.begin(), lessons.end(), [](const Lesson& a, const Lesson& b) { return a.name < b.name; });
  return lessons;
}

std::vector<Lesson> ShippedLessons() {
  for (const fs::path& folder : picture::LessonFolders()) {
    auto lessons = LessonsIn(folder);
    if (!lessons.empty()) return lessons;
  }
  return {};
}

std::optional<std::string> FindLesson(const std::string& name, std::string& error) {
  if (IsLessonName(name)) {
    for (const fs::path& folder : picture::LessonFolders()) {
      std::error_code ec;
      const fs::path file = folder / (name + ".keys");
      if (fs::is_regular_file(file, ec)) return file.string();
    }
  }
  error = "no lesson named \"" + machine::ShownText(name) + "\" (--lesson list names them)";
  return std::nullopt;
}

std::string LessonList(const std::vector<Lesson>& lessons) {
  std::size_t width = 0;
  for (const Lesson& l : lessons) width = std::max(width, l.name.size());
  std::string out;
  for (const Lesson& l : lessons) {
    out += l.name + std::string(width + 2 - l.name.size(), ' ') + l.title;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += '\n';
  }
  return out;
}

}  // namespace app
