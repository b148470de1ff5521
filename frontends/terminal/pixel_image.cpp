#include "frontends/terminal/pixel_image.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "frontends/terminal/screen_painter.h"
#include "machine/screen_render.h"

namespace frontends::terminal {

namespace {

void AppendNumber(std::string& out, long n) { out += std::to_string(n); }

// Bytes past the end count as 0 and their places become '='. The single byte 0x4D gives indexes 19
// and 16, hence "TQ==".
void Base64(std::string& out, const unsigned char* data, std::size_t length) {
  static const char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < length; i += 3) {
    const unsigned b0 = data[i], b1 = i + 1 < length ? data[i + 1] : 0, b2 = i + 2 < length ? data[i + 2] : 0;
    out += Digits[b0 >> 2];
    out += Digits[(b0 & 3) << 4 | b1 >> 4];
    out += i + 1 < length ? Digits[(b1 & 15) << 2 | b2 >> 6] : '=';
    out += i + 2 < length ? Digits[b2 & 63] : '=';
  }
}

// One sixel colour run: `count` times the character, the run written short where it pays.
void SixelRun(std::string& out, char ch, int count) {
  // The short form takes at least three characters, so it saves nothing before a run of four:
  // "!4~" against "~~~~".
  if (count > 3) {
    out += '!';
    AppendNumber(out, count);
    out += ch;
  } else {
    out.append(static_cast<std::size_t>(count), ch);
  }
}

}  // namespace

PixelImage::PixelImage(PixelMode mode, const CellArea& area, int cellWidth, int cellHeight, ColourDepth depth)
    : mode_(mode),
      area_(area),
      depth_(depth),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      width_(area.columns * cellWidth),
      height_(area.rows * cellHeight),
      pixels_(static_cast<std::size_t>(width_ * height_)),
      shown_(pixels_.size()) {}

void PixelImage::scale(const machine::Adapter& a) {
  const bool wide = a.mode() == machine::ScreenMode::Graphics640;
  const int screenWidth = wide ? 640 : 320;
  std::vector<int> xs(static_cast<std::size_t>(width_));
  for (int x = 0; x < width_; ++x) xs[static_cast<std::size_t>(x)] = (2 * x + 1) * screenWidth / (2 * width_);
  const machine::Adapter::Video& v = a.video();
  for (int y = 0; y < height_; ++y) {
    const int sy = (2 * y + 1) * machine::Adapter::Height / (2 * height_);
    std::uint8_t* row = &pixels_[static_cast<std::size_t>(y * width_)];
    for (int x = 0; x < width_; ++x) {
      const int sx = xs[static_cast<std::size_t>(x)];
      row[x] = static_cast<std::uint8_t>(wide ? v[machine::Adapter::rowByte(sy, sx / 8)] >> (7 - sx % 8) & 1
                                              : v[machine::Adapter::rowByte(sy, sx / 4)] >> (6 - 2 * (sx % 4)) & 3);
    }
  }
  if (wide) {
    palette_[0] = palette_[2] = 0x000000;
    palette_[1] = palette_[3] = 0xFFFFFF;
  } else {
    const auto colours = machine::PictureColours(a.background(), a.palette());
    for (std::size_t i = 0; i < colours.size(); ++i) palette_[i] = ShownColour(colours[i], depth_);
  }
}

std::string PixelImage::tile(int row, int column) const {
  const int columns = std::min(TileColumns, area_.columns - column), rows = std::min(TileRows, area_.rows - row);
  const Tile t{column * cellWidth_, row * cellHeight_, columns * cellWidth_, rows * cellHeight_};
  std::string out = "\x1b[";
  AppendNumber(out, area_.row + row + 1);
  out += ';';
  AppendNumber(out, area_.column + column + 1);
  out += 'H';
  if (mode_ == PixelMode::Kitty) {
    const int id = 1 + (row / TileRows) * ((area_.columns + TileColumns - 1) / TileColumns) + column / TileColumns;
    kittyTile(out, t, id, columns, rows);
  } else {
    sixelTile(out, t);
  }
  return out;
}

void PixelImage::kittyTile(std::string& out, const Tile& t, int id, int columns, int rows) const {
  // An image of its own for each tile, replacing the last one (same image and placement); no
  // answers, the cursor left where it is, scaled by the terminal to exactly its cells.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(3 * t.w * t.h));
  for (int y = 0; y < t.h; ++y) {
    for (int x = 0; x < t.w; ++x) {
      const std::uint32_t c = palette_[at(t, x, y)];
      unsigned char* p = &rgb[static_cast<std::size_t>(3 * (y * t.w + x))];
      p[0] = static_cast<unsigned char>(c >> 16);
      p[1] = static_cast<unsigned char>(c >> 8);
      p[2] = static_cast<unsigned char>(c);
    }
  }
  uLongf packedLength = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<unsigned char> packed(packedLength);
  compress2(packed.data(), &packedLength, rgb.data(), static_cast<uLong>(rgb.size()), Z_BEST_SPEED);
  std::string data;
  Base64(data, packed.data(), packedLength);
  constexpr std::size_t Chunk = 4096;  // the most a command may carry
  for (std::size_t i = 0; i < data.size() || i == 0; i += Chunk) {
    out += "\x1b_G";
    if (i == 0) {
      out += "a=T,f=24,o=z,q=2,C=1,p=1,i=";
      for (const auto& [key, value] : {std::pair{"", id}, std::pair{",s=", t.w}, std::pair{",v=", t.h},
                                       std::pair{",c=", columns}, std::pair{",r=", rows}}) {
        out += key;
        AppendNumber(out, value);
      }
      out += ',';
    }
    out += i + Chunk < data.size() ? "m=1;" : "m=0;";
    out.append(data, i, Chunk);
    out += "\x1b\\";
  }
}

void PixelImage::sixelTile(std::string& out, const Tile& t) const {
  // The tile's colours, then bands of six pixel rows, each colour's pixels of a band as one
  // line. Bits left 0 keep what the terminal shows (the transparent mode), so that the last
  // band, where the tile is not a multiple of six high, leaves the cells below alone.
  out += "\x1bP0;1;0q\"1;1;";
  AppendNumber(out, t.w);
  out += ';';
  AppendNumber(out, t.h);
  bool used[4] = {};
  for (int y = 0; y < t.h; ++y) {
    for (int x = 0; x < t.w; ++x) used[at(t, x, y)] = true;
  }
  for (int c = 0; c < 4; ++c) {
    if (!used[c]) continue;
    out += '#';
    AppendNumber(out, c);
    out += ";2";
    for (int shift : {16, 8, 0}) {
      out += ';';
      AppendNumber(out, (static_cast<long>(palette_[c] >> shift & 0xFF) * 100 + 127) / 255);
    }
  }
  for (int band = 0; band < t.h; band += 6) {
    bool first = true;
    for (int c = 0; c < 4; ++c) {
      if (!used[c]) continue;
      const std::string line = sixelLine(t, band, c);
      if (line.empty()) continue;
      if (!first) out += '$';
      first = false;
      out += '#';
      AppendNumber(out, c);
      out += line;
    }
    if (band + 6 < t.h) out += '-';
  }
  out += "\x1b\\";
}

std::string PixelImage::sixelLine(const Tile& t, int band, int colour) const {
  std::string line;
  char run = 0;
  int count = 0;
  bool any = false;
  for (int x = 0; x < t.w; ++x) {
    int bits = 0;
    for (int k = 0; k < 6 && band + k < t.h; ++k) bits |= (at(t, x, band + k) == colour ? 1 : 0) << k;
    any = any || bits != 0;
    const char ch = static_cast<char>(63 + bits);
    if (ch == run) {
      ++count;
    } else {
      if (count > 0) SixelRun(line, run, count);
      run = ch;
      count = 1;
    }
  }
  if (!any) return "";
  if (run != '?') SixelRun(line, run, count);  // a run of nothing at the end is not needed
  return line;
}

std::string PixelImage::update(const machine::Adapter& a) {
  scale(a);
  tilesSent_ = 0;
  // A new palette alters no pixel value, so the tile comparison would miss it; every tile goes out
  // instead.
  const bool all = !sent_ || std::memcmp(palette_, shownPalette_, sizeof palette_) != 0;
  std::string out;
  for (int row = 0; row < area_.rows; row += TileRows) {
    for (int column = 0; column < area_.columns; column += TileColumns) {
      bool changed = all;
      const int x0 = column * cellWidth_, w = std::min(TileColumns, area_.columns - column) * cellWidth_;
      for (int y = row * cellHeight_; y < std::min(row + TileRows, area_.rows) * cellHeight_ && !changed; ++y) {
        // One byte a pixel, so w is also the byte length of the tile's row. The loop stops at the
        // first row that differs.
        const std::size_t i = static_cast<std::size_t>(y * width_ + x0);
        changed = std::memcmp(&pixels_[i], &shown_[i], static_cast<std::size_t>(w)) != 0;
      }
      if (!changed) continue;
      out += tile(row, column);
      ++tilesSent_;
    }
  }
  shown_ = pixels_;
  std::memcpy(shownPalette_, palette_, sizeof palette_);
  sent_ = true;
  return out;
}

}  // namespace frontends::terminal
