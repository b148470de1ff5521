#include "frontends/terminal/screen_painter.h"

#include <algorithm>
#include <vector>

#include "frontends/terminal/pixel_image.h"
#include "machine/screen_render.h"

namespace frontends::terminal {

namespace {

constexpr std::uint32_t TextForeground = 0xAAAAAA;  // the text modes: light grey on black
constexpr std::uint32_t TextBackground = 0x000000;

bool RowIsBlank(const machine::Adapter& a, int row) {
  for (int c = 1; c <= a.columns(); ++c) {
    const unsigned char ch = a.cell(row, c);
    if (ch > 32 && ch < 127) return false;
  }
  return true;
}

// Cell pixel size to assume where the terminal does not tell it.
constexpr int DefaultCellWidth = 10, DefaultCellHeight = 20;

// Text wider than the frame is cut, which keeps the left edge from going negative. A text of 46
// characters in 60 columns starts at column 7.
void Centre(const std::string& text, int row, CellFrame& frame, Cell style) {
  const int length = std::min(static_cast<int>(text.size()), frame.columns);
  const int left = (frame.columns - length) / 2;
  for (int i = 0; i < length; ++i) {
    style.ch = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    frame.at(row, left + i) = style;
  }
}

// The words of `text` in lines of at most `width` characters (a longer word cut).
std::vector<std::string> Wrapped(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    while (static_cast<int>(word.size()) > width) {
      if (!line.empty()) lines.push_back(line);
      lines.push_back(word.substr(0, static_cast<std::size_t>(width)));
      word.erase(0, static_cast<std::size_t>(width));
      line.clear();
    }
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

ScreenPainter::ScreenPainter(ColourDepth depth, PixelMode pixels, SymbolSet symbols)
    : depth_(depth),
      pixels_(pixels),
      chartCells_(depth, symbols == SymbolSet::Ascii),
      differ_(depth, symbols == SymbolSet::Ascii),
      picture_(depth, symbols) {}

CellArea ScreenPainter::chartArea() const {
  if (chart_ == nullptr || !chart_->shown() || tooSmall()) return CellArea{};
  const CellArea picture = wholePictureArea();
  const int room = columns_ - picture.columns;
  if (room < ChartCells::LeastColumns) return CellArea{};
  return CellArea{0, picture.columns, rows_, room};
}

CellArea ScreenPainter::pictureArea() const {
  CellArea area = wholePictureArea();
  if (!chartArea().columns) return area;
  area.column = 0;  // at the left, the chart beside it
  return area;
}

CellArea ScreenPainter::wholePictureArea() const {
  // Cells are about twice as high as wide where the terminal does not say.
  const double aspect = pixelWidth_ > 0 && pixelHeight_ > 0 ? (static_cast<double>(pixelHeight_) / rows_) /
                                                                  (static_cast<double>(pixelWidth_) / columns_)
                                                            : 2.0;
  return SymbolArea(columns_, rows_, aspect);
}

// Defined here because destroying image_ needs the complete PixelImage type.
ScreenPainter::~ScreenPainter() = default;

void ScreenPainter::resize(int columns, int rows, int pixelWidth, int pixelHeight) {
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  // Beyond the largest size, the cells keep their pixel size.
  const int shownColumns = std::min(columns, MaxCells), shownRows = std::min(rows, MaxCells);
  pixelWidth = pixelWidth / columns * shownColumns;
  pixelHeight = pixelHeight / rows * shownRows;
  if (shownColumns == columns_ && shownRows == rows_ && pixelWidth == pixelWidth_ && pixelHeight == pixelHeight_)
    return;
  columns_ = shownColumns;
  rows_ = shownRows;
  pixelWidth_ = pixelWidth;
  pixelHeight_ = pixelHeight;
  layoutKind_ = -1;
  invalidate();
}

void ScreenPainter::invalidate() {
  differ_.invalidate();
  chartCells_.invalidate();
  picture_.invalidate();
  imageShown_ = false;
  layoutKind_ = -1;
}

std::string ScreenPainter::clearImages() const {
  // Kitty keeps its images apart from the text: they go only when deleted.
  return pixels_ == PixelMode::Kitty ? "\x1b_Ga=d,d=A\x1b\\" : "";
}

void ScreenPainter::paintTooSmall() {
  const Cell style{U' ', TerminalColour(TextForeground, depth_), TerminalColour(TextBackground, depth_)};
  frame_.reset(columns_, rows_, style);
  std::vector<std::string> lines = Wrapped("Circulus needs a terminal of at least 80 x 24.", columns_);
  for (const std::string& line :
       Wrapped("This one is " + std::to_string(columns_) + " x " + std::to_string(rows_) + ": please enlarge it.",
               columns_))
    lines.push_back(line);
  const int count = std::min(static_cast<int>(lines.size()), rows_);
  const int top = (rows_ - count) / 2;
  for (int i = 0; i < count; ++i) Centre(lines[static_cast<std::size_t>(i)], top + i, frame_, style);
  frame_.cursorVisible = false;
}

void ScreenPainter::paintText(const machine::Adapter& a) {
  const Cell blank{U' ', TerminalColour(TextForeground, depth_), TerminalColour(TextBackground, depth_)};
  // In fewer rows than the screen's, its blank legend row goes; where the legend row is
  // written (or the cursor stands in it), the oldest scrolled row goes instead.
  const int shownRows = std::min(rows_, machine::Adapter::Rows);
  const bool legendUsed = a.cursorRow() == machine::Adapter::Rows || !RowIsBlank(a, machine::Adapter::Rows);
  const int first = shownRows < machine::Adapter::Rows && legendUsed ? machine::Adapter::Rows - shownRows + 1 : 1;
  // In the picture's columns, the chart beside them.
  const int room = chartArea().columns > 0 ? chartArea().column : columns_;
  const int top = (rows_ - shownRows) / 2, left = (room - MinColumns) / 2;
  const int width = a.columns() == 40 ? 2 : 1;  // terminal columns a cell
  for (int r = 0; r < shownRows; ++r) {
    for (int c = 0; c < a.columns(); ++c) {
      Cell cell = blank;
      const unsigned char ch = a.cell(first + r, c + 1);
      if (ch > 32 && ch < 127) cell.ch = ch;
      frame_.at(top + r, left + width * c) = cell;
      if (width == 2) frame_.at(top + r, left + width * c + 1) = blank;
    }
  }
  frame_.cursorVisible = a.cursorVisible();
  frame_.cursorRow = top + std::clamp(a.cursorRow() - first, 0, shownRows - 1);
  frame_.cursorColumn = left + width * (std::clamp(a.cursorColumn(), 1, a.columns()) - 1);
}

void ScreenPainter::usePixels(PixelMode pixels, int maxWidth, int maxHeight, int cellWidth, int cellHeight) {
  pixels_ = pixels;
  // Limits that are not both positive leave the earlier ones in force.
  if (maxWidth > 0 && maxHeight > 0) {
    maxWidth_ = maxWidth;
    maxHeight_ = maxHeight;
  }
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  // An image keeps the mode it was built with and fits() does not compare modes, so the old one
  // must go.
  image_.reset();
  invalidate();
}

void ScreenPainter::useImageSize(int maxWidth, int maxHeight) {
  if (maxWidth == maxWidth_ && maxHeight == maxHeight_) return;
  maxWidth_ = maxWidth;
  maxHeight_ = maxHeight;
  invalidate();
}

std::string ScreenPainter::paintImage(const machine::Adapter& a) {
  const int cellWidth = pixelWidth_ > 0 ? pixelWidth_ / columns_ : cellWidth_ > 0 ? cellWidth_ : DefaultCellWidth;
  const int cellHeight = pixelHeight_ > 0 ? pixelHeight_ / rows_ : cellHeight_ > 0 ? cellHeight_ : DefaultCellHeight;
  const bool capped = pixels_ == PixelMode::Sixel;
  const int width = chartArea().columns > 0 ? chartArea().column : columns_;  // (the chart beside it)
  const CellArea area =
      ImageArea(width, rows_, cellWidth, cellHeight, capped ? maxWidth_ : 1 << 20, capped ? maxHeight_ : 1 << 20);
  if (!image_ || !image_->fits(area, cellWidth, cellHeight)) {
    image_ = std::make_unique<PixelImage>(pixels_, area, cellWidth, cellHeight, depth_);
    imageShown_ = false;
  }
  if (!imageShown_) image_->invalidate();
  imageShown_ = true;
  return image_->update(a);
}

std::string ScreenPainter::layOut(const machine::Adapter& a, bool small, bool image) {
  const int kind = (small           ? 0
                    : !a.graphics() ? 1 + a.columns()
                    : image         ? 2
                                    : 3 + static_cast<int>(a.mode())) +
                   (chartArea().columns > 0 ? 100 : 0);
  std::string out;
  if (kind == layoutKind_) return out;
  if (wasImage_ && !image) {
    // Off the image: what it left in the terminal goes, and every cell is written again.
    out += clearImages();
    out += "\x1b[0m\x1b[2J";
    differ_.invalidate();
  }
  std::uint32_t border = TextBackground;
  if (a.mode() == machine::ScreenMode::Graphics320 && !small) {
    border = machine::PictureColours(a.background(), a.palette())[0];
  }
  frame_.reset(columns_, rows_, Cell{U' ', TerminalColour(TextForeground, depth_), TerminalColour(border, depth_)});
  picture_.invalidate();
  chartCells_.invalidate();
  imageShown_ = false;
  layoutKind_ = kind;
  return out;
}

std::string ScreenPainter::paint(const machine::Adapter& a) {
  const bool small = tooSmall();
  const bool image = sendsImage(a);
  std::string out = layOut(a, small, image);
  wasImage_ = image;
  if (small) {
    paintTooSmall();
  } else if (!a.graphics()) {
    paintText(a);
  } else {
    frame_.cursorVisible = false;
    if (!image) picture_.draw(a, pictureArea(), frame_);
  }
  const CellArea chart = chartArea();
  if (chart.columns > 0) chartCells_.draw(*chart_, chart, frame_);
  out += differ_.update(frame_);
  if (image) out += paintImage(a);
  return out;
}

}  // namespace frontends::terminal
