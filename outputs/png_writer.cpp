/*
 * Turns an image into PNG bytes in memory and puts them into an output file. The path overload of
 * WritePng opens the output and passes it to the other, which calls EncodePng and commits only a
 * complete encoding.
 */
#include "outputs/png_writer.h"

#include <png.h>

#include <cstring>
#include <string_view>

namespace outputs {

bool EncodePng(const machine::RgbImage& image, std::vector<std::uint8_t>& png, std::string& error) {
  // The sides are widened before multiplying so the product cannot overflow int. The match
  // guarantees that libpng, which trusts the given size, stays within `rgb`.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    error = "the image has no pixels";
    return false;
  }
  std::vector<std::uint8_t> rgb(image.pixels.size() * 3);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    // The pixel holds red, green and blue from bit 16 down: 0x00FF8000 gives 255, 128, 0. The top
    // byte is dropped.
    const std::uint32_t p = image.pixels[i];
    rgb[3 * i + 0] = static_cast<std::uint8_t>(p >> 16);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(p >> 8);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(p);
  }

  // Encoded in memory, so that the file is ours alone to write: what libpng would do to a file
  // it fails on never touches an output.
  png_image info;
  // libpng's simplified interface needs the structure zeroed, with the version set, before use.
  std::memset(&info, 0, sizeof info);
  info.version = PNG_IMAGE_VERSION;
  info.width = static_cast<png_uint_32>(image.width);
  info.height = static_cast<png_uint_32>(image.height);
  info.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // Without a buffer this call only finds the size needed; the second one encodes.
  if (!png_image_write_to_memory(&info, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
    error = info.message;
    png_image_free(&info);
    return false;
  }
  png.resize(size);
  if (!png_image_write_to_memory(&info, png.data(), &size, 0, rgb.data(), 0, nullptr)) {
    error = info.message;
    png_image_free(&info);
    return false;
  }
  // `size` now holds the bytes really written.
  png.resize(size);
  png_image_free(&info);
  return true;
}

bool WritePng(const machine::RgbImage& image, OutputFile& out, std::string& error) {
  std::vector<std::uint8_t> png;
  if (!EncodePng(image, png, error)) {
    error = "cannot write " + out.path() + ": " + error;
    out.discard();
    return false;
  }
  out.write(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  // Success rests on the commit, as the write above reports nothing here.
  return out.commit(error);
}

bool WritePng(const machine::RgbImage& image, const std::string& path, std::string& error) {
  OutputFile out;
  if (!out.open(path, error)) return false;
  return WritePng(image, out, error);
}

}  // namespace outputs
