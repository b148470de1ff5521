/*
 * Draws on a grid of four-colour pixels and packs it into an interlaced video buffer, four pixels
 * to a byte. Drawing goes through set, which clips, so figures may run past the border. Shapes,
 * polygons and strokes test pixel centres, at x + 0.5 and y + 0.5, while lines, rectangles and
 * text use whole pixel positions. Curve and Rounded make point lists that the polygon and stroke
 * methods can take. Later drawing covers earlier drawing, so the order of calls matters.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "machine/small_font.h"

namespace tools {

namespace {

// Projects the point onto the line through a and b and clamps to the segment's ends. When a equals
// b, t stays 0 and the result is the distance to that point.
double SegmentDistance(double px, double py, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - px;
  const double ey = a.y + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

int Canvas::get(int x, int y) const {
  if (x < 0 || x >= Width || y < 0 || y >= Height) return Blue;
  return pixels_[static_cast<std::size_t>(y * Width + x)];
}

void Canvas::set(int x, int y, int colour) {
  // A negative colour leaves the pixel as it is, so a caller can pass one to leave out a fill or
  // an outline.
  if (x < 0 || x >= Width || y < 0 || y >= Height || colour < 0) return;
  pixels_[static_cast<std::size_t>(y * Width + x)] = static_cast<std::uint8_t>(colour & 3);
}

void Canvas::fillRect(int x0, int y0, int x1, int y1, int colour) {
  for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) set(x, y, colour);
  }
}

void Canvas::line(int x0, int y0, int x1, int y1, int colour) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  // The error term decides the steps in integers, and both end points are drawn. From (0,0) to
  // (3,1) it starts at 3 - 1 = 2 and sets (0,0), (1,0), (2,1), (3,1).
  int err = dx + dy;
  for (;;) {
    set(x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Canvas::shape(const std::function<bool(double, double)>& inside, int fill, int outline) {
  auto in = [&](int x, int y) { return inside(x + 0.5, y + 0.5); };
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(Width * Height));
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) mask[static_cast<std::size_t>(y * Width + x)] = in(x, y) ? 1 : 0;
  }
  auto at = [&](int x, int y) {
    // Beyond the border the shape itself is asked, so a figure cut off by the picture's edge gets
    // no outline along the cut.
    if (x < 0 || x >= Width || y < 0 || y >= Height) return in(x, y);
    return mask[static_cast<std::size_t>(y * Width + x)] != 0;
  };
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      if (!at(x, y)) continue;
      const bool edge = !at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1);
      set(x, y, edge ? outline : fill);
    }
  }
}

void Canvas::fillPolygon(const std::vector<Point>& points, int colour) {
  for (int y = 0; y < Height; ++y) {
    const double py = y + 0.5;
    std::vector<double> xs;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point a = points[i];
      const Point b = points[(i + 1) % points.size()];
      // Counting only one end of the edge as inside makes a scan line through a vertex count it
      // consistently, and skips level edges, which would divide by zero.
      if ((a.y <= py) != (b.y <= py)) xs.push_back(a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      for (int x = 0; x < Width; ++x) {
        if (x + 0.5 >= xs[i] && x + 0.5 < xs[i + 1]) set(x, y, colour);
      }
    }
  }
}

void Canvas::strokeDistance(const std::vector<Point>& path, double radius, int colour) {
  double x0 = Width, y0 = Height, x1 = 0, y1 = 0;
  for (const Point& p : path) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  const int bx0 = std::max(0, static_cast<int>(std::floor(x0 - radius - 1)));
  const int by0 = std::max(0, static_cast<int>(std::floor(y0 - radius - 1)));
  const int bx1 = std::min(Width - 1, static_cast<int>(std::ceil(x1 + radius + 1)));
  const int by1 = std::min(Height - 1, static_cast<int>(std::ceil(y1 + radius + 1)));
  for (int y = by0; y <= by1; ++y) {
    for (int x = bx0; x <= bx1; ++x) {
      // An empty path leaves this large start value, so ordinary radii paint nothing.
      double d = 1e9;
      for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        d = std::min(d, SegmentDistance(x + 0.5, y + 0.5, path[i], path[i + 1]));
      }
      if (path.size() == 1) d = SegmentDistance(x + 0.5, y + 0.5, path[0], path[0]);
      if (d <= radius) set(x, y, colour);
    }
  }
}

void Canvas::tubeOutline(const std::vector<Point>& path, double halfWidth, int outline) {
  strokeDistance(path, halfWidth, outline);
}

// Call after tubeOutline on the same path: the radius is one less, so a rim of the outline colour
// stays. For joined tubes, draw all outlines before the fills, or a later outline crosses an
// earlier fill.
void Canvas::tubeFill(const std::vector<Point>& path, double halfWidth, int fill) {
  strokeDistance(path, halfWidth - 1, fill);
}

void Canvas::text(int x, int y, std::string_view s, int colour) {
  for (char c : s) {
    if (const machine::SmallGlyph* g = machine::SmallGlyphOf(c)) {
      for (int r = 0; r < 5; ++r) {
        for (int b = 0; b < 3; ++b) {
          if (g->rows[r] & (4 >> b)) set(x + b, y + r, colour);
        }
      }
    }
    // A character without a glyph still takes up its width, which keeps textWidth in agreement.
    x += machine::SmallAdvance;
  }
}

int Canvas::textWidth(std::string_view s) {
  return s.empty() ? 0 : machine::SmallAdvance * static_cast<int>(s.size()) - 1;
}

std::array<std::uint8_t, 16384> Canvas::videoBuffer() const {
  std::array<std::uint8_t, 16384> video{};
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      // Even rows start at byte 0 and odd rows at 8192, with the leftmost pixel in the high bits.
      // Pixel (5,3) goes to byte 8192 + 80 + 1 = 8273, shifted left by 4.
      const std::size_t byte = static_cast<std::size_t>(8192 * (y % 2) + 80 * (y / 2) + x / 4);
      video[byte] = static_cast<std::uint8_t>(video[byte] | (get(x, y) << (6 - 2 * (x % 4))));
    }
  }
  return video;
}

// Quadratic Bezier from a to b, pulled towards c. It returns steps + 1 points with both ends
// included; steps must be at least 1 because it is a divisor.
std::vector<Point> Curve(Point a, Point c, Point b, int steps) {
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double u = 1 - t;
    points.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y});
  }
  return points;
}

std::vector<Point> Rounded(const std::vector<Point>& corners, double radius) {
  if (corners.size() < 3) return corners;
  std::vector<Point> points{corners.front()};
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
    const Point a = corners[i - 1], p = corners[i], b = corners[i + 1];
    const double la = std::hypot(p.x - a.x, p.y - a.y);
    const double lb = std::hypot(b.x - p.x, b.y - p.y);
    // Half of each leg is the limit, so the curves of neighbouring corners cannot overlap: legs of
    // 10 and 4 with radius 6 give 2. Successive corners must differ, since the leg lengths are
    // divisors below.
    const double r = std::min({radius, la / 2, lb / 2});
    const Point in{p.x - (p.x - a.x) / la * r, p.y - (p.y - a.y) / la * r};
    const Point out{p.x + (b.x - p.x) / lb * r, p.y + (b.y - p.y) / lb * r};
    const auto curve = Curve(in, p, out, 12);
    points.insert(points.end(), curve.begin(), curve.end());
  }
  points.push_back(corners.back());
  return points;
}

}  // namespace tools
