#include "chart/growing_scale.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// The round step (1, 2 or 5 times a power of ten) nearest above `rough`.
double RoundStep(double rough) {
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= rough) return m * power;
  }
  return 10 * power;
}

}  // namespace

void GrowingScale::fit(double lowest, double highest) {
  double lo = std::min(0.0, lowest);
  double span = highest - lo;
  if (!(span > std::max(std::fabs(highest), std::fabs(lo)) * 1e-6)) span = std::max(1.0, std::fabs(highest));
  const double hi = highest + span * 0.05;
  if (lo < 0) lo -= span * 0.05;
  tick_ = RoundStep((hi - lo) / 5);
  lo_ = std::floor(lo / tick_) * tick_;
  hi_ = std::ceil(hi / tick_) * tick_;
  if (hi_ <= lo_) hi_ = lo_ + tick_;
  empty_ = false;
}

bool GrowingScale::take(float v) {
  if (!std::isfinite(v)) return false;
  if (empty_) {
    fit(v, v);
    return true;
  }
  if (v >= lo_ && v <= hi_) return false;
  fit(std::min<double>(v, lo_), std::max<double>(v, hi_));
  return true;
}

bool GrowingScale::refit(float lowest, float highest) {
  if (empty_ || !std::isfinite(lowest) || !std::isfinite(highest)) return false;
  GrowingScale fresh;
  fresh.fit(lowest, highest);
  if (fresh.hi_ - fresh.lo_ >= (hi_ - lo_) * 0.6) return false;
  *this = fresh;
  return true;
}

}  // namespace chart
