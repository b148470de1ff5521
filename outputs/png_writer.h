#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "machine/screen_render.h"
#include "outputs/output_file.h"

namespace outputs {

// Encodes the image as an 8-bit RGB PNG; false with `error` set when it cannot be encoded.
bool EncodePng(const machine::RgbImage& image, std::vector<std::uint8_t>& png, std::string& error);

// Writes the image as a PNG into an output opened beforehand, and puts it in place; false with
// `error` set (the target then keeps what it had).
bool WritePng(const machine::RgbImage& image, OutputFile& out, std::string& error);

// The same for a path: opened, written and put in place in one go.
bool WritePng(const machine::RgbImage& image, const std::string& path, std::string& error);

}  // namespace outputs
