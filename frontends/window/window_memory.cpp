#include "frontends/window/window_memory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "outputs/output_file.h"

namespace frontends::window {

namespace {

namespace fs = std::filesystem;

constexpr int Smallest = 320;  // below this the window's own minimum would take over anyway
constexpr int Largest = 16384;

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// One "name value" a line; what is not understood is left alone, so that a newer program's
// file still gives an older one the size.
std::optional<WindowMemory> Parse(std::istream& in) {
  WindowMemory m;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, value;
    words >> name >> value;
    if (name == "width") m.width = std::atoi(value.c_str());
    if (name == "height") m.height = std::atoi(value.c_str());
    if (name == "full-screen") m.fullScreen = value == "yes";
  }
  if (m.width < Smallest || m.height < Smallest * 3 / 4 || m.width > Largest || m.height > Largest) return std::nullopt;
  return m;
}

}  // namespace

std::string WindowMemoryFile() {
  if (const char* config = Env("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/') {
    return (fs::path(config) / "circulus" / "window").string();
  }
  if (const char* home = Env("HOME")) return (fs::path(home) / ".config" / "circulus" / "window").string();
  return "";
}

std::optional<WindowMemory> ReadWindowMemory(const std::string& file, std::string& error) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return std::nullopt;
  if (ec || !fs::is_regular_file(status)) {
    error = "cannot read " + file + ": " + (ec ? ec.message() : "not a regular file");
    return std::nullopt;
  }
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file + ": " + std::make_error_code(static_cast<std::errc>(errno)).message();
    return std::nullopt;
  }
  auto memory = Parse(in);
  if (!memory) error = "cannot read " + file + ": no window size in it";
  return memory;
}

bool WriteWindowMemory(const std::string& file, const WindowMemory& m, std::string& error) {
  std::error_code ec;
  fs::create_directories(fs::path(file).parent_path(), ec);
  if (ec) {
    error = "cannot write " + file + ": " + ec.message();
    return false;
  }
  outputs::OutputFile out;
  if (!out.open(file, error)) return false;
  out.write("width " + std::to_string(m.width) + "\nheight " + std::to_string(m.height) + "\nfull-screen " +
            (m.fullScreen ? "yes" : "no") + "\n");
  return out.commit(error);
}

}  // namespace frontends::window
