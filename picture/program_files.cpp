#include "picture/program_files.h"

#include <sys/stat.h>

#include <system_error>

namespace picture {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& ChosenPicture() {
  static std::optional<fs::path> chosen;
  return chosen;
}

// The program's own file, when the system tells it.
std::optional<fs::path> Self() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return self;
}

// Whether the program runs from the build folder it was built in: the folder or one of its own,
// but not the scratch folder of its tests (test-tmp), where they install copies as users do.
bool RunsFromItsBuild([[maybe_unused]] const fs::path& self) {
#ifdef CIRCULUS_BUILD_TREE
  std::error_code ec;
  const fs::path build = fs::weakly_canonical(CIRCULUS_BUILD_TREE, ec);
  if (ec) return false;
  const fs::path inside = fs::weakly_canonical(self, ec).parent_path().lexically_relative(build);
  return !ec && !inside.empty() && *inside.begin() != ".." && *inside.begin() != "test-tmp";
#else
  return false;
#endif
}

// The installed data folder: seen from the program, then where it was installed.
std::vector<fs::path> DataFolders(const std::optional<fs::path>& self) {
  std::vector<fs::path> folders;
#ifdef CIRCULUS_DATA_FROM_BIN
  if (self) folders.push_back(self->parent_path() / CIRCULUS_DATA_FROM_BIN);
#else
  (void)self;
#endif
#ifdef CIRCULUS_DATA_DIR
  folders.emplace_back(CIRCULUS_DATA_DIR);
#endif
  return folders;
}

}  // namespace

void UsePictureFile(std::optional<fs::path> file) { ChosenPicture() = std::move(file); }

std::vector<fs::path> PictureFilePlaces(std::string_view fileName) {
  if (ChosenPicture()) return {*ChosenPicture()};
#ifdef __EMSCRIPTEN__
  return {fs::path(fileName)};  // the page's own file system holds it in its current folder
#else
  const std::optional<fs::path> self = Self();
  std::vector<fs::path> places;
  if (self && RunsFromItsBuild(*self)) {
    places = {fs::path(fileName), self->parent_path() / fileName};
#ifdef CIRCULUS_SOURCE_TREE
    places.push_back(fs::path(CIRCULUS_SOURCE_TREE) / "assets" / fileName);
#endif
    return places;
  }
  for (const fs::path& folder : DataFolders(self)) places.push_back(folder / fileName);
  return places;
#endif
}

std::optional<fs::path> PictureFileInUse(std::string_view fileName) {
  for (const fs::path& place : PictureFilePlaces(fileName)) {
    struct stat st {};
    // The first name that is there is the one loaded, even one that then fails to load.
    if (::lstat(place.c_str(), &st) == 0) return place;
  }
  return std::nullopt;
}

std::vector<fs::path> LessonFolders() {
  const std::optional<fs::path> self = Self();
#ifdef CIRCULUS_SOURCE_TREE
  if (self && RunsFromItsBuild(*self)) return {fs::path(CIRCULUS_SOURCE_TREE) / "examples"};
#endif
  std::vector<fs::path> folders;
  for (const fs::path& folder : DataFolders(self)) folders.push_back(folder / "lessons");
  return folders;
}

}  // namespace picture
