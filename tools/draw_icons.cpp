// Draws the program's icons from the background picture: draw_icons PICTURE OUTPUT_DIR
//
// The icon is the filled heart that the picture keeps in its bottom-left corner, in the
// colours the picture screen shows it in, on a transparent ground, ringed by a dark outline one
// heart pixel wide so that its white body still has an edge on a light ground (on a dark one
// the body itself stands out). It is written as
// circulus-48.png, circulus-128.png and circulus-256.png (the heart scaled into a square of
// that many pixels, whole-number scales kept crisp, the small one averaged down) and as
// circulus.svg, one square for every pixel of the heart; the 48-pixel one also as
// window_icon.cpp, the pixels the window shows in its title bar.
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine/adapter.h"
#include "machine/screen_render.h"
#include "picture/picture_display.h"

namespace {

constexpr int ImageHeaderBytes = 7;  // mark, segment, offset, length
constexpr int PictureBackground = 9;  // the picture screen's background and palette
constexpr int PicturePalette = 3;
constexpr int OutlineColour = 4;  // the colour number of the outline, after the picture's four
constexpr std::uint32_t OutlineRgb = 0x202020;

using Palette = std::array<std::uint32_t, 5>;

// The heart as colour numbers 0 to 3, row-major; 0 is the picture's ground.
struct Heart {
  int width = 0;
  int height = 0;
  std::vector<int> colours;
  int at(int x, int y) const { return colours[static_cast<std::size_t>(y * width + x)]; }
};

bool ReadHeart(const char* path, Heart& heart, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::string("cannot open ") + path;
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  machine::Adapter adapter;
  if (bytes.size() != static_cast<std::size_t>(ImageHeaderBytes + machine::Adapter::VideoBytes) ||
      static_cast<unsigned char>(bytes[0]) != 0xFD) {
    error = std::string(path) + " is not a full-screen picture file";
    return false;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(machine::Adapter::VideoBytes); ++i) {
    adapter.setVideoByte(i, static_cast<std::uint8_t>(bytes[ImageHeaderBytes + i]));
  }
  const picture::PixelRect r = picture::FrameARect;
  heart.width = r.x2 - r.x1 + 1;
  heart.height = r.y2 - r.y1 + 1;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) heart.colours.push_back(adapter.pixel(x, y));
  }
  return true;
}

// The heart one pixel larger on every side, each ground pixel that touches the heart (also
// across a corner) made the outline.
Heart Outlined(const Heart& heart) {
  Heart out{heart.width + 2, heart.height + 2, {}};
  out.colours.assign(static_cast<std::size_t>(out.width * out.height), 0);
  auto inside = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < heart.width && y < heart.height && heart.at(x, y) != 0;
  };
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      int c = inside(x - 1, y - 1) ? heart.at(x - 1, y - 1) : 0;
      for (int dy = -1; c == 0 && dy <= 1; ++dy) {
        for (int dx = -1; c == 0 && dx <= 1; ++dx) {
          if (inside(x - 1 + dx, y - 1 + dy)) c = OutlineColour;
        }
      }
      out.colours[static_cast<std::size_t>(y * out.width + x)] = c;
    }
  }
  return out;
}

// RGBA, 8 bits a channel, straight alpha, row-major.
struct Icon {
  int size = 0;
  std::vector<std::uint8_t> rgba;
};

// The heart centred in a square of `size` pixels: at the largest whole-number scale that fits
// where that is 2 or more, else with its height 15/16 of the square. Each icon
// pixel takes the area-weighted mean of the heart pixels it covers, with the colours weighted
// by their cover, so that edges fade into the transparent ground without a dark fringe. At a
// whole-number scale every icon pixel lies inside one heart pixel and keeps its colour.
Icon Scale(const Heart& heart, const Palette& palette, int size) {
  const int whole = size / std::max(heart.width, heart.height);
  const double scale = whole >= 2 ? whole : size * 15.0 / 16.0 / heart.height;
  const double left = (size - heart.width * scale) / 2;
  const double top = (size - heart.height * scale) / 2;
  Icon icon{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4))};
  for (int oy = 0; oy < size; ++oy) {
    const double y0 = (oy - top) / scale, y1 = (oy + 1 - top) / scale;
    for (int ox = 0; ox < size; ++ox) {
      const double x0 = (ox - left) / scale, x1 = (ox + 1 - left) / scale;
      double sum[3] = {0, 0, 0};
      double cover = 0;
      for (int y = std::max(0, static_cast<int>(std::floor(y0)));
           y < std::min(heart.height, static_cast<int>(std::ceil(y1))); ++y) {
        const double h = std::min(y1, y + 1.0) - std::max(y0, static_cast<double>(y));
        for (int x = std::max(0, static_cast<int>(std::floor(x0)));
             x < std::min(heart.width, static_cast<int>(std::ceil(x1))); ++x) {
          const int c = heart.at(x, y);
          if (c == 0 || h <= 0) continue;
          const double w = h * (std::min(x1, x + 1.0) - std::max(x0, static_cast<double>(x)));
          if (w <= 0) continue;
          const std::uint32_t rgb = palette[static_cast<std::size_t>(c)];
          sum[0] += w * static_cast<double>((rgb >> 16) & 0xFF);
          sum[1] += w * static_cast<double>((rgb >> 8) & 0xFF);
          sum[2] += w * static_cast<double>(rgb & 0xFF);
          cover += w;
        }
      }
      const double area = (x1 - x0) * (y1 - y0);
      std::uint8_t* p = &icon.rgba[static_cast<std::size_t>((oy * size + ox) * 4)];
      if (cover <= 0) continue;  // transparent black
      for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::lround(sum[k] / cover));
      p[3] = static_cast<std::uint8_t>(std::lround(255.0 * std::min(1.0, cover / area)));
    }
  }
  return icon;
}

bool WritePng(const Icon& icon, const std::string& path, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(icon.size);
  png.height = static_cast<png_uint_32>(icon.size);
  png.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_file(&png, path.c_str(), 0, icon.rgba.data(), 0, nullptr) != 0;
  if (!ok) error = "cannot write " + path + ": " + png.message;
  png_image_free(&png);
  return ok;
}

std::string Hex(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

// One path a colour, made of the runs of that colour along each row, in a square view box
// with the heart centred as in the PNGs.
std::string Svg(const Heart& heart, const Palette& palette) {
  const int side = 64;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(side) + "\" height=\"" +
         std::to_string(side) + "\" viewBox=\"0 0 " + std::to_string(2 * side) + " " + std::to_string(2 * side) +
         "\" shape-rendering=\"crispEdges\">\n";
  svg += "<title>Circulus</title>\n";
  // The view box counts half pixels of the heart, so that the heart, one pixel narrower than an
  // even width, still sits centred on whole coordinates.
  svg += "<g transform=\"translate(" + std::to_string(side - heart.width) + " " + std::to_string(side - heart.height) +
         ") scale(2)\">\n";
  for (int c = 1; c < static_cast<int>(palette.size()); ++c) {
    std::string d;
    for (int y = 0; y < heart.height; ++y) {
      for (int x = 0; x < heart.width;) {
        if (heart.at(x, y) != c) {
          ++x;
          continue;
        }
        int end = x;
        while (end < heart.width && heart.at(end, y) == c) ++end;
        // Appended piece by piece: GCC 12 misreads a chain of `+` as overlapping copies in release builds.
        d += 'M';
        d += std::to_string(x);
        d += ' ';
        d += std::to_string(y);
        d += 'h';
        d += std::to_string(end - x);
        d += "v1h-";
        d += std::to_string(end - x);
        d += 'z';
        x = end;
      }
    }
    if (!d.empty()) svg += "<path fill=\"" + Hex(palette[static_cast<std::size_t>(c)]) + "\" d=\"" + d + "\"/>\n";
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: draw_icons PICTURE OUTPUT_DIR\n");
    return 2;
  }
  std::string error;
  Heart heart;
  if (!ReadHeart(argv[1], heart, error)) {
    std::fprintf(stderr, "draw_icons: %s\n", error.c_str());
    return 1;
  }
  const auto picture = machine::PictureColours(PictureBackground, PicturePalette);
  const Palette palette{picture[0], picture[1], picture[2], picture[3], OutlineRgb};
  heart = Outlined(heart);
  const std::string dir = argv[2];
  for (int size : {48, 128, 256}) {
    if (!WritePng(Scale(heart, palette, size), dir + "/circulus-" + std::to_string(size) + ".png", error)) {
      std::fprintf(stderr, "draw_icons: %s\n", error.c_str());
      return 1;
    }
  }
  // The window's icon as a source file of the window's library.
  {
    const Icon icon = Scale(heart, palette, 48);
    std::string code =
        "// Drawn by tools/draw_icons from the background picture; not to be edited.\n"
        "#include \"frontends/window/window_icon.h\"\n\n"
        "namespace frontends::window {\n\n"
        "static_assert(WindowIconSize == 48);\n"
        "const std::uint8_t WindowIconRgba[WindowIconSize * WindowIconSize * 4] = {";
    for (std::size_t i = 0; i < icon.rgba.size(); ++i) {
      code += i % 16 == 0 ? "\n   " : "";
      code += ' ';
      code += std::to_string(icon.rgba[i]);
      code += ',';
    }
    code += "\n};\n\n}  // namespace frontends::window\n";
    const std::string codePath = dir + "/window_icon.cpp";
    std::ofstream out(codePath, std::ios::binary);
    out << code;
    if (!out.flush()) {
      std::fprintf(stderr, "draw_icons: cannot write %s\n", codePath.c_str());
      return 1;
    }
  }
  const std::string svgPath = dir + "/circulus.svg";
  std::ofstream svg(svgPath, std::ios::binary);
  svg << Svg(heart, palette);
  if (!svg.flush()) {
    std::fprintf(stderr, "draw_icons: cannot write %s\n", svgPath.c_str());
    return 1;
  }
  return 0;
}
