#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace tools {

// A point in pixel units. Pixel (x, y) covers [x, x + 1) x [y, y + 1); shapes are sampled at
// pixel centres, so a tube along x = 92 with half-width 4 covers exactly the columns 88..95.
struct Point {
  double x = 0;
  double y = 0;
};

// The four colours of the picture screen.
enum Colour : std::uint8_t { Blue = 0, Cyan = 1, Magenta = 2, White = 3 };

// A 320 x 200 four-colour raster with the drawing primitives the background picture is made
// of. Everything clips at the screen edge.
class Canvas {
 public:
  static constexpr int Width = 320;
  static constexpr int Height = 200;

  int get(int x, int y) const;
  void set(int x, int y, int colour);

  void fillRect(int x0, int y0, int x1, int y1, int colour);  // corners included
  void line(int x0, int y0, int x1, int y1, int colour);  // both ends included

  // A region given by a test on pixel centres: its inside in `fill`, the inside pixels that
  // touch the outside (4-neighbours) in `outline`. A negative colour leaves that part alone.
  void shape(const std::function<bool(double, double)>& inside, int fill, int outline);

  void fillPolygon(const std::vector<Point>& points, int colour);  // even-odd rule

  // A vessel along a path: `fill` within half-width - 1 of it, a one-pixel `outline` around,
  // round joins and caps. Drawing all outlines before all fills makes joints seamless.
  void tubeOutline(const std::vector<Point>& path, double halfWidth, int outline);
  void tubeFill(const std::vector<Point>& path, double halfWidth, int fill);

  // Text in a 3 x 5 pixel font of digits, capital letters and a few signs; (x, y) is the
  // top-left pixel, characters 4 pixels apart.
  void text(int x, int y, std::string_view s, int colour);
  static int textWidth(std::string_view s);

  // The raster in the interleaved layout of the adapter's video buffer.
  std::array<std::uint8_t, 16384> videoBuffer() const;

 private:
  void strokeDistance(const std::vector<Point>& path, double radius, int colour);

  std::array<std::uint8_t, Width * Height> pixels_{};
};

// Points along a quadratic Bezier curve from a over control c to b, ends included.
std::vector<Point> Curve(Point a, Point c, Point b, int steps = 16);

// A path through the corners, each corner rounded off with the given radius.
std::vector<Point> Rounded(const std::vector<Point>& corners, double radius);

}  // namespace tools
