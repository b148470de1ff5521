#include "outputs/plot/time_stretch.h"

#include <charconv>
#include <cmath>

namespace outputs::plot {

namespace {

// Minutes in plain decimals: digits with at most one point, no sign, no exponent, nothing after.
bool Minutes(const std::string& text, double& out) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

std::optional<TimeStretch> ParseTimeStretch(const std::string& text, std::string& error) {
  const std::size_t dash = text.find('-');
  TimeStretch stretch;
  const std::string from = text.substr(0, dash), to = dash == std::string::npos ? "" : text.substr(dash + 1);
  const bool read = dash != std::string::npos && !(from.empty() && to.empty()) &&
                    (from.empty() || Minutes(from, stretch.from)) && (to.empty() || Minutes(to, stretch.to));
  if (!read) {
    error = "takes minutes of the figure's time as FROM-TO, such as 0.5-1.2, 2- or -0.3, not '" + text + "'";
    return std::nullopt;
  }
  if (!(stretch.from < stretch.to)) {
    error = "takes a stretch that is not empty: FROM below TO, not '" + text + "'";
    return std::nullopt;
  }
  return stretch;
}

std::string MinutesText(double minutes) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, minutes);
  return ec == std::errc() ? std::string(text, end) : "?";
}

std::string StretchText(const TimeStretch& stretch) {
  return MinutesText(stretch.from) + "-" + (std::isinf(stretch.to) ? "" : MinutesText(stretch.to));
}

}  // namespace outputs::plot
