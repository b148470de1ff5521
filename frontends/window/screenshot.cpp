#include "frontends/window/screenshot.h"

#include <filesystem>

#include "frontends/window/frame_layout.h"
#include "frontends/window/viewport_scaler.h"
#include "outputs/png_writer.h"

namespace frontends::window {

std::string ScreenshotName(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char name[64];
  std::strftime(name, sizeof name, "circulus-%Y%m%d-%H%M%S.png", &local);
  return name;
}

machine::RgbImage SlidePicture(const machine::RgbImage& shown, int viewWidth, int viewHeight) {
  Rect size = AspectViewport(viewWidth, viewHeight);
  if (size.w < SlideWidth || size.h < SlideHeight) size = Rect{0, 0, SlideWidth, SlideHeight};
  machine::RgbImage out{size.w, size.h,
                        std::vector<std::uint32_t>(static_cast<std::size_t>(size.w) *
                                                   static_cast<std::size_t>(size.h))};
  ViewportScaler scaler;
  scaler.scale(shown, out.width, out.height, out.pixels.data(), out.width * static_cast<int>(sizeof(std::uint32_t)));
  return out;
}

std::string SaveScreenshot(const machine::RgbImage& picture, std::time_t when, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::current_path(ec);
  if (ec) {
    error = "cannot save in the current folder: " + ec.message();
    return "";
  }
  const std::string base = ScreenshotName(when);
  fs::path file = folder / base;
  for (int n = 2; fs::exists(file, ec); ++n) {
    file = folder / (base.substr(0, base.size() - 4) + "-" + std::to_string(n) + ".png");
  }
  if (!outputs::WritePng(picture, file.string(), error)) return "";
  return file.string();
}

}  // namespace frontends::window
