/*
 * Names a screenshot after the local time, moves on to the first free name and writes the rendered
 * screen there as a PNG.
 */
#include "frontends/window/screenshot.h"

#include <filesystem>

#include "machine/screen_render.h"
#include "outputs/png_writer.h"

namespace frontends::window {

std::string ScreenshotName(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char name[64];
  std::strftime(name, sizeof name, "circulus-%Y%m%d-%H%M%S.png", &local);
  return name;
}

std::string SaveScreenshot(const machine::Adapter& adapter, std::time_t when, std::string& error) {
  const std::string base = ScreenshotName(when);
  std::string name = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(name, ec); ++n) {
    // Built from base each time, so suffixes do not pile up: x.png, x-2.png, x-3.png. The 4 is the
    // length of ".png".
    name = base.substr(0, base.size() - 4) + "-" + std::to_string(n) + ".png";
  }
  if (!outputs::WritePng(machine::RenderScreen(adapter), name, error)) return "";
  return name;
}

}  // namespace frontends::window
