#pragma once
#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <string_view>

namespace machine {

// The modes of the colour adapter. The text mode has no width of its own: `columns` says
// whether it shows 40 or 80 characters a row.
enum class ScreenMode : std::uint8_t { Text, Graphics320, Graphics640 };

// The colour display adapter: the mode, the character grid, the 16,384-byte interleaved video
// buffer of the graphics modes, background and palette, and the cursor. It keeps no rules of
// its own beyond the memory layout; the console decides what is written where.
//
// Every write goes through a member below, and each one counts a change: a front-end that
// remembers the count it last presented knows whether the screen has to be shown again. The
// count may run ahead of what is visible (a write of the value already there counts too), never
// behind it.
class Adapter {
 public:
  static constexpr int Rows = 25;
  static constexpr int MaxColumns = 80;
  static constexpr int VideoBytes = 16384;
  static constexpr int Width320 = 320;
  static constexpr int Width640 = 640;
  static constexpr int Height = 200;
  static constexpr int RowBytes = 80;  // bytes of one pixel row of the video buffer

  using Cells = std::array<std::uint8_t, Rows * MaxColumns>;
  using Video = std::array<std::uint8_t, VideoBytes>;

  Adapter() { chars_.fill(0x20); }

  // Changes made so far; it only grows.
  std::uint64_t changeCount() const { return changes_; }

  // --- Mode and colours.
  ScreenMode mode() const { return mode_; }
  bool graphics() const { return mode_ != ScreenMode::Text; }
  int columns() const { return columns_; }
  bool colourBurst() const { return colourBurst_; }  // off: the black-and-white text variant
  std::uint8_t background() const { return background_; }
  std::uint8_t palette() const { return palette_; }

  void setMode(ScreenMode mode) {
    mode_ = mode;
    count();
  }
  void setColumns(int columns) {
    columns_ = columns;
    count();
  }
  void setColourBurst(bool on) {
    colourBurst_ = on;
    count();
  }
  void setBackground(std::uint8_t colour) {
    background_ = colour;
    count();
  }
  void setPalette(std::uint8_t palette) {
    palette_ = palette;
    count();
  }

  // --- The character grid: the character last written into each cell (also in the graphics
  // modes), row-major with MaxColumns cells a row; 0x20 is a blank.
  const Cells& chars() const { return chars_; }
  std::uint8_t cell(int row, int column) const { return chars_[cellIndex(row, column)]; }
  void setCell(int row, int column, std::uint8_t c) {
    chars_[cellIndex(row, column)] = c;
    count();
  }
  // Characters into consecutive cells of one row from `column` on; they must fit in the row.
  void setCells(int row, int column, std::string_view text) {
    assert(column - 1 + static_cast<int>(text.size()) <= MaxColumns);
    std::copy(text.begin(), text.end(), chars_.begin() + static_cast<std::ptrdiff_t>(cellIndex(row, column)));
    count();
  }
  void fillCells(std::uint8_t c) {
    chars_.fill(c);
    count();
  }
  // Rows `first`..`last` move up by one; row `last` keeps its old contents until written.
  void moveRowsUp(int first, int last) {
    assert(first >= 2 && first <= last && last <= Rows);
    std::copy(chars_.begin() + static_cast<std::ptrdiff_t>(cellIndex(first, 1)),
              chars_.begin() + static_cast<std::ptrdiff_t>(cellIndex(last, 1) + MaxColumns),
              chars_.begin() + static_cast<std::ptrdiff_t>(cellIndex(first - 1, 1)));
    count();
  }

  // --- The video buffer of the graphics modes.
  const Video& video() const { return video_; }
  // Byte of the video buffer holding pixel row y at byte column `byteColumn` (80 bytes a row):
  // even rows from offset 0, odd rows from offset 8192.
  static std::size_t rowByte(int y, int byteColumn) {
    assert(y >= 0 && y < Height && byteColumn >= 0 && byteColumn < RowBytes);
    // (As unsigned numbers: y is never negative, and halving one needs no sign correction.)
    const auto u = static_cast<std::size_t>(y);
    return 8192 * (u & 1) + static_cast<std::size_t>(RowBytes) * (u >> 1) + static_cast<std::size_t>(byteColumn);
  }
  void setVideoByte(std::size_t offset, std::uint8_t value) {
    assert(offset < video_.size());
    video_[offset] = value;
    count();
  }
  void fillVideo(std::uint8_t value) {
    video_.fill(value);
    count();
  }
  // Many writes as one change, where counting each byte would cost more than the writing:
  // `edit` is given the buffer to change and must not keep it.
  template <class Edit>
  void editVideo(Edit&& edit) {
    edit(std::span<std::uint8_t, VideoBytes>(video_));
    count();
  }
  // Copies pixel row `from` over pixel row `to`.
  void copyPixelRow(int from, int to) {
    std::copy_n(video_.begin() + static_cast<std::ptrdiff_t>(rowByte(from, 0)), RowBytes,
                video_.begin() + static_cast<std::ptrdiff_t>(rowByte(to, 0)));
    count();
  }
  void fillPixelRow(int y, std::uint8_t value) {
    std::fill_n(video_.begin() + static_cast<std::ptrdiff_t>(rowByte(y, 0)), RowBytes, value);
    count();
  }

  // 320 x 200, two bits a pixel, the leftmost pixel in the most significant pair.
  int pixel(int x, int y) const {
    assert(x >= 0 && x < Width320);
    const std::uint8_t b = video_[rowByte(y, x / 4)];
    return (b >> (6 - 2 * (x % 4))) & 3;
  }
  void setPixel(int x, int y, int colour) {
    assert(x >= 0 && x < Width320);
    std::uint8_t& b = video_[rowByte(y, x / 4)];
    const int shift = 6 - 2 * (x % 4);
    b = static_cast<std::uint8_t>((b & ~(3 << shift)) | ((colour & 3) << shift));
    count();
  }

  // 640 x 200, one bit a pixel, the leftmost pixel in the most significant bit.
  int pixel640(int x, int y) const {
    assert(x >= 0 && x < Width640);
    return (video_[rowByte(y, x / 8)] >> (7 - x % 8)) & 1;
  }
  void setPixel640(int x, int y, int colour) {
    assert(x >= 0 && x < Width640);
    std::uint8_t& b = video_[rowByte(y, x / 8)];
    const int shift = 7 - x % 8;
    b = static_cast<std::uint8_t>((b & ~(1 << shift)) | ((colour & 1) << shift));
    count();
  }

  // --- The cursor.
  int cursorRow() const { return cursorRow_; }  // 1..25
  int cursorColumn() const { return cursorColumn_; }  // 1..columns
  bool cursorVisible() const { return cursorVisible_; }
  int cursorStartLine() const { return cursorStartLine_; }  // scan lines of its 8-line cell
  int cursorEndLine() const { return cursorEndLine_; }

  void setCursor(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
    count();
  }
  void setCursorVisible(bool shown) {
    cursorVisible_ = shown;
    count();
  }
  void setCursorShape(int startLine, int endLine) {
    cursorStartLine_ = startLine;
    cursorEndLine_ = endLine;
    count();
  }

 private:
  // The grid is MaxColumns wide in either text width; a place outside it would write into the
  // memory beside it, where no sanitizer sees it.
  static std::size_t cellIndex(int row, int column) {
    assert(row >= 1 && row <= Rows && column >= 1 && column <= MaxColumns);
    return static_cast<std::size_t>((row - 1) * MaxColumns + (column - 1));
  }
  void count() { ++changes_; }

  ScreenMode mode_ = ScreenMode::Text;
  int columns_ = 80;
  bool colourBurst_ = true;
  Cells chars_{};
  Video video_{};
  std::uint8_t background_ = 0;
  std::uint8_t palette_ = 0;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  int cursorStartLine_ = 6;
  int cursorEndLine_ = 7;
  // Starts above 0, so that a front-end that has presented nothing yet (count 0) shows the first
  // screen.
  std::uint64_t changes_ = 1;
};

}  // namespace machine
