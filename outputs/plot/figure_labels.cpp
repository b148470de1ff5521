#include "outputs/plot/figure_labels.h"

#include <algorithm>
#include <limits>

namespace outputs::plot {

namespace {

double Shared(double a0, double a1, double b0, double b1) { return std::max(0.0, std::min(a1, b1) - std::max(a0, b0)); }

}  // namespace

double LabelPlacer::overlap(const Box& b) const {
  double meets = 0;
  for (const Box& o : boxes_) meets += Shared(b[0], b[2], o[0], o[2]) * Shared(b[1], b[3], o[1], o[3]) * 1e4;
  // A line through the box: its points, a few to the width of a character.
  for (const auto& s : segments_) {
    constexpr int Samples = 64;
    for (int i = 0; i <= Samples; ++i) {
      const double t = static_cast<double>(i) / Samples;
      const double x = s[0] + (s[2] - s[0]) * t, y = s[1] + (s[3] - s[1]) * t;
      if (x > b[0] && x < b[2] && y > b[1] && y < b[3]) meets += 1;
    }
  }
  // Outside the frame counts as much as a line through it.
  const double inside = Shared(b[0], b[2], frame_[0], frame_[2]) * Shared(b[1], b[3], frame_[1], frame_[3]);
  const double area = (b[2] - b[0]) * (b[3] - b[1]);
  if (area > 0 && inside < area * 0.999) meets += 100 * (1 - inside / area);
  return meets;
}

LabelAt LabelPlacer::place(double x, double y, double width, double height, double gap) {
  // Right below, right above, left below, left above, right level, left level, then further out.
  const double dy = height * 0.5 + gap * 0.6;
  const struct {
    double dx, dy, just;
  } places[] = {{gap, -dy, 0},           {gap, dy, 0},          {-gap, -dy, 1},         {-gap, dy, 1},
                {gap * 1.5, 0, 0},       {-gap * 1.5, 0, 1},    {gap, -dy - height, 0}, {gap, dy + height, 0},
                {-gap, -dy - height, 1}, {-gap, dy + height, 1}};
  LabelAt best{x + gap, y - dy, 0};
  double least = std::numeric_limits<double>::infinity();
  Box chosen{};
  for (const auto& p : places) {
    const double lx = x + p.dx, ly = y + p.dy;
    const double x0 = p.just == 0 ? lx : lx - width;
    const Box b{x0, ly - height / 2, x0 + width, ly + height / 2};
    const double meets = overlap(b);
    if (meets < least) {
      least = meets;
      best = {lx, ly, p.just};
      chosen = b;
    }
    if (meets == 0) break;
  }
  boxes_.push_back(chosen);
  return best;
}

}  // namespace outputs::plot
