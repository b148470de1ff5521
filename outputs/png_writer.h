#pragma once
#include <string>

#include "machine/screen_render.h"

namespace outputs {

// Writes the image as an 8-bit RGB PNG; false with `error` set when the file cannot be written.
bool WritePng(const machine::RgbImage& image, const std::string& path, std::string& error);

}  // namespace outputs
