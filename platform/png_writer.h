#pragma once
#include <string>

#include "platform/screen_render.h"

namespace platform {

// Writes the image as an 8-bit RGB PNG; false with `error` set when the file cannot be written.
bool WritePng(const RgbImage& image, const std::string& path, std::string& error);

}  // namespace platform
