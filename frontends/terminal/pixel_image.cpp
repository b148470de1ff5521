/*
 * Draws the graphics screen as escape strings that place real pixels in the terminal. An update
 * samples the video buffer into pixels_ and palette_, compares each tile with shown_, and encodes
 * only the tiles that differ, as zlib-packed RGB for Kitty or as colour runs for sixel. The pixels
 * and palette are then copied to the shown pair, which is what the next update compares with.
 * Pixels stay screen values from 0 to 3 until they are encoded, so a change of palette has to be
 * noticed apart from them.
 */
#include "frontends/terminal/pixel_image.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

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

// Members are initialised in the order the class declares them, so width_ and height_ are ready
// before pixels_ is sized from them, and pixels_ before shown_.
PixelImage::PixelImage(PixelMode mode, const CellArea& area, int cellWidth, int cellHeight)
    : mode_(mode),
      area_(area),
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
  // Takes the screen pixel under the middle of each area pixel. With an area 640 wide over 320, x
  // = 1 gives 3 * 320 / 1280 = 0 and x = 2 gives 1; the last x gives 319, so the index stays
  // inside the screen.
  for (int x = 0; x < width_; ++x) xs[static_cast<std::size_t>(x)] = (2 * x + 1) * screenWidth / (2 * width_);
  const machine::Adapter::Video& v = a.video();
  for (int y = 0; y < height_; ++y) {
    const int sy = (2 * y + 1) * machine::Adapter::Height / (2 * height_);
    std::uint8_t* row = &pixels_[static_cast<std::size_t>(y * width_)];
    for (int x = 0; x < width_; ++x) {
      const int sx = xs[static_cast<std::size_t>(x)];
      // The leftmost pixel sits in a byte's highest bits. At 320 across, sx = 5 is in byte 1 and
      // is shifted down by 4.
      row[x] = static_cast<std::uint8_t>(wide ? v[machine::Adapter::rowByte(sy, sx / 8)] >> (7 - sx % 8) & 1
                                              : v[machine::Adapter::rowByte(sy, sx / 4)] >> (6 - 2 * (sx % 4)) & 3);
    }
  }
  // Pixels are only 0 or 1 here; entries 2 and 3 are filled as well because update compares the
  // whole array.
  if (wide) {
    palette_[0] = palette_[2] = 0x000000;
    palette_[1] = palette_[3] = 0xFFFFFF;
  } else {
    const auto colours = machine::PictureColours(a.background(), a.palette());
    std::copy(colours.begin(), colours.end(), palette_);
  }
}

// Takes the tile's top left terminal cell, not a tile number. Tiles at the right or bottom edge
// are cut to the area: with 78 columns, the tile at column 76 is 2 wide.
std::string PixelImage::tile(int row, int column) const {
  const int x0 = column * cellWidth_, y0 = row * cellHeight_;
  const int columns = std::min(TileColumns, area_.columns - column), rows = std::min(TileRows, area_.rows - row);
  const int w = columns * cellWidth_, h = rows * cellHeight_;
  const auto at = [&](int x, int y) { return pixels_[static_cast<std::size_t>((y0 + y) * width_ + x0 + x)]; };
  std::string out = "\x1b[";
  // The terminal counts rows and columns from 1, the area from 0.
  AppendNumber(out, area_.row + row + 1);
  out += ';';
  AppendNumber(out, area_.column + column + 1);
  out += 'H';
  if (mode_ == PixelMode::Kitty) {
    // An image of its own for each tile, replacing the last one (same image and placement);
    // no answers, the cursor left where it is, scaled by the terminal to exactly its cells.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(3 * w * h));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::uint32_t c = palette_[at(x, y)];
        unsigned char* p = &rgb[static_cast<std::size_t>(3 * (y * w + x))];
        p[0] = static_cast<unsigned char>(c >> 16);
        p[1] = static_cast<unsigned char>(c >> 8);
        p[2] = static_cast<unsigned char>(c);
      }
    }
    // compress2 reads the room in the buffer from packedLength and writes the real length back, so
    // the encoding below uses that and not packed.size().
    uLongf packedLength = compressBound(static_cast<uLong>(rgb.size()));
    std::vector<unsigned char> packed(packedLength);
    compress2(packed.data(), &packedLength, rgb.data(), static_cast<uLong>(rgb.size()), Z_BEST_SPEED);
    std::string data;
    Base64(data, packed.data(), packedLength);
    // Numbers the tiles from 1, row by row, so a place keeps its id and a new image replaces the
    // old one. With 80 columns there are 20 tiles a row, and row 2, column 8 gets 1 + 2 * 20 + 2 =
    // 43.
    const int id = 1 + (row / TileRows) * ((area_.columns + TileColumns - 1) / TileColumns) + column / TileColumns;
    constexpr std::size_t Chunk = 4096;  // the most a command may carry
    // Only the first command carries the image's keys; m=1 says that more data follows. 5000
    // characters go as 4096 with m=1, then 904 with m=0.
    for (std::size_t i = 0; i < data.size() || i == 0; i += Chunk) {
      out += "\x1b_G";
      if (i == 0) {
        out += "a=T,f=24,o=z,q=2,C=1,p=1,i=";
        AppendNumber(out, id);
        out += ",s=";
        AppendNumber(out, w);
        out += ",v=";
        AppendNumber(out, h);
        out += ",c=";
        AppendNumber(out, columns);
        out += ",r=";
        AppendNumber(out, rows);
        out += ',';
      }
      out += i + Chunk < data.size() ? "m=1;" : "m=0;";
      out.append(data, i, Chunk);
      out += "\x1b\\";
    }
    return out;
  }
  // Sixel: the tile's colours, then bands of six pixel rows, each colour's pixels of a band as
  // one line. Bits left 0 keep what the terminal shows (the transparent mode), so that the
  // last band, where the tile is not a multiple of six high, leaves the cells below alone.
  out += "\x1bP0;1;0q\"1;1;";
  AppendNumber(out, w);
  out += ';';
  AppendNumber(out, h);
  bool used[4] = {};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) used[at(x, y)] = true;
  }
  for (int c = 0; c < 4; ++c) {
    if (!used[c]) continue;
    out += '#';
    AppendNumber(out, c);
    out += ";2";
    for (int shift : {16, 8, 0}) {
      out += ';';
      // Sixel colours are percentages, rounded here to the nearest: 170 gives 17127 / 255 = 67.
      AppendNumber(out, (static_cast<long>(palette_[c] >> shift & 0xFF) * 100 + 127) / 255);
    }
  }
  for (int band = 0; band < h; band += 6) {
    bool first = true;
    for (int c = 0; c < 4; ++c) {
      if (!used[c]) continue;
      std::string line;
      char run = 0;
      int count = 0;
      bool any = false;
      for (int x = 0; x < w; ++x) {
        int bits = 0;
        // Bit 0 is the top pixel of the band. A colour in its first and third rows gives 5,
        // written as character 68, 'D'.
        for (int k = 0; k < 6 && band + k < h; ++k) bits |= (at(x, band + k) == c ? 1 : 0) << k;
        any = any || bits != 0;
        const char ch = static_cast<char>(63 + bits);
        // The starting run of 0 equals no sixel character, as these begin at 63, so the first
        // column opens a run and writes nothing.
        if (ch == run) {
          ++count;
        } else {
          if (count > 0) SixelRun(line, run, count);
          run = ch;
          count = 1;
        }
      }
      if (!any) continue;
      if (run != '?') SixelRun(line, run, count);  // a run of nothing at the end is not needed
      // '$' returns to the left edge so that the next colour overlays the same band; it is needed
      // only once a colour has been written.
      if (!first) out += '$';
      first = false;
      out += '#';
      AppendNumber(out, c);
      out += line;
    }
    // '-' moves down a band. A tile 20 high has bands at 0, 6, 12 and 18, and none follows the
    // last.
    if (band + 6 < h) out += '-';
  }
  out += "\x1b\\";
  return out;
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
