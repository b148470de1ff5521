#pragma once
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace picture {

// Where the program's own files are: its background picture and its lessons. An installed
// program takes them from its data folder only (seen from the program's own place, so that any
// prefix works, then as installed), never from the current directory, where anyone may have
// put a file of that name. A program run from the build folder it was built in (a developer's
// build, in the source tree or anywhere else) takes the picture from the current directory
// first, as the original program did, then its build's copy and the source tree's, and the
// lessons from the source tree it was configured from.

// The picture file given by the user (--picture FILE): the only place it is then looked for.
// Nothing: the places above.
void UsePictureFile(std::optional<std::filesystem::path> file);

// The places a picture file is looked for, in order.
std::vector<std::filesystem::path> PictureFilePlaces(std::string_view fileName);

// The first of those places where the picture is, as the program would load it; nothing when
// there is none.
std::optional<std::filesystem::path> PictureFileInUse(std::string_view fileName);

// The folders the shipped lessons are looked for in, in order.
std::vector<std::filesystem::path> LessonFolders();

}  // namespace picture
