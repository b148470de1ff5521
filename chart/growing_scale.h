#pragma once

namespace chart {

// A panel's value scale, on round numbers: from 0 (none of the chart's quantities goes below
// in the body) unless the data do, to a little above the highest value. It grows when a value
// leaves it and otherwise stays put, so that the axis does not jump with every frame.
class GrowingScale {
 public:
  // Takes a value (NaN and the infinities are ignored); true when the scale moved.
  bool take(float v);
  // Fits the scale afresh to the lowest and highest values still shown, when they would use
  // less than 60 % of it (after a haemorrhage's fall has scrolled away); true when it moved.
  bool refit(float lowest, float highest);

  bool empty() const { return empty_; }
  double lo() const { return lo_; }
  double hi() const { return hi_; }
  // The distance of the scale's labelled ticks.
  double tick() const { return tick_; }

 private:
  void fit(double lowest, double highest);

  bool empty_ = true;
  double lo_ = 0, hi_ = 1, tick_ = 0.5;
};

}  // namespace chart
