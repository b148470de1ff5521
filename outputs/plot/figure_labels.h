#pragma once
#include <array>
#include <string>
#include <vector>

namespace outputs::plot {

// Where a label goes: its reference point (page fractions, the text's middle height) and its
// justification (0: the text starts there, 1: it ends there).
struct LabelAt {
  double x, y, just;
};

// Places labels beside their points clear of what is drawn: the markers, the lines and the
// labels placed before, all in page fractions.
class LabelPlacer {
 public:
  void avoidBox(double x0, double y0, double x1, double y1) { boxes_.push_back({x0, y0, x1, y1}); }
  void avoidPoint(double x, double y, double radius) { avoidBox(x - radius, y - radius, x + radius, y + radius); }
  void avoidSegment(double x0, double y0, double x1, double y1) { segments_.push_back({x0, y0, x1, y1}); }
  // The first of the places around (x, y), `gap` away, where a label `width` wide and `height`
  // high meets nothing and stays within the frame [left, right] x [bottom, top]; the place that
  // meets least where every place meets something. The label's box is avoided from then on.
  LabelAt place(double x, double y, double width, double height, double gap);
  void setFrame(double left, double right, double bottom, double top) { frame_ = {left, bottom, right, top}; }

 private:
  using Box = std::array<double, 4>;  // x0, y0, x1, y1
  double overlap(const Box& b) const;
  std::vector<Box> boxes_;
  std::vector<std::array<double, 4>> segments_;
  Box frame_{0, 0, 1, 1};
};

}  // namespace outputs::plot
