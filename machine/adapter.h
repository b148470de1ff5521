#pragma once
#include <array>
#include <cstdint>

namespace machine {

// The modes of the colour adapter. The text mode has no width of its own: `columns` says
// whether it shows 40 or 80 characters a row.
enum class ScreenMode : std::uint8_t { Text, Graphics320, Graphics640 };

// The colour display adapter: the mode, the character grid, the 16,384-byte interleaved video
// buffer of the graphics modes, background and palette, and the cursor. It keeps no rules of
// its own beyond the memory layout; the console decides what is written where.
class Adapter {
 public:
  static constexpr int Rows = 25;
  static constexpr int MaxColumns = 80;
  static constexpr int VideoBytes = 16384;
  static constexpr int Width320 = 320;
  static constexpr int Width640 = 640;
  static constexpr int Height = 200;

  ScreenMode mode = ScreenMode::Text;
  int columns = 80;
  bool colourBurst = true;  // off: the black-and-white variant of the text modes

  // The character last written into each cell (also in the graphics modes), row-major with
  // MaxColumns cells a row; 0x20 is a blank.
  std::array<std::uint8_t, Rows * MaxColumns> chars{};
  std::array<std::uint8_t, VideoBytes> video{};

  std::uint8_t background = 0;
  std::uint8_t palette = 0;

  int cursorRow = 1;  // 1..25
  int cursorColumn = 1;  // 1..columns
  bool cursorVisible = false;
  int cursorStartLine = 6;
  int cursorEndLine = 7;

  // Set by every change that a front-end would show; a front-end clears it when it presents.
  bool changed = true;

  Adapter() { chars.fill(0x20); }

  std::uint8_t& cell(int row, int column) {
    return chars[static_cast<std::size_t>((row - 1) * MaxColumns + (column - 1))];
  }
  std::uint8_t cell(int row, int column) const {
    return chars[static_cast<std::size_t>((row - 1) * MaxColumns + (column - 1))];
  }

  // Byte of the video buffer holding pixel row y at byte column `byteColumn` (80 bytes a row):
  // even rows from offset 0, odd rows from offset 8192.
  static std::size_t rowByte(int y, int byteColumn) {
    return static_cast<std::size_t>(8192 * (y % 2) + 80 * (y / 2) + byteColumn);
  }

  // 320 x 200, two bits a pixel, the leftmost pixel in the most significant pair.
  int pixel(int x, int y) const {
    const std::uint8_t b = video[rowByte(y, x / 4)];
    return (b >> (6 - 2 * (x % 4))) & 3;
  }
  void setPixel(int x, int y, int colour) {
    std::uint8_t& b = video[rowByte(y, x / 4)];
    const int shift = 6 - 2 * (x % 4);
    b = static_cast<std::uint8_t>((b & ~(3 << shift)) | ((colour & 3) << shift));
    changed = true;
  }

  // 640 x 200, one bit a pixel, the leftmost pixel in the most significant bit.
  int pixel640(int x, int y) const { return (video[rowByte(y, x / 8)] >> (7 - x % 8)) & 1; }
  void setPixel640(int x, int y, int colour) {
    std::uint8_t& b = video[rowByte(y, x / 8)];
    const int shift = 7 - x % 8;
    b = static_cast<std::uint8_t>((b & ~(1 << shift)) | ((colour & 1) << shift));
    changed = true;
  }

  bool graphics() const { return mode != ScreenMode::Text; }
};

}  // namespace machine
