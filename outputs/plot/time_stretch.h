#pragma once
#include <limits>
#include <optional>
#include <string>

namespace outputs::plot {

// A stretch of a figure's time axis, in minutes as the axis counts them (the shown runs end to
// end from 0, or overlaid, from each run's start), as a person writes it: "0.5-1.2", "2-" (from
// 2 minutes to the end), "-0.3" (from the start to 0.3 minutes).
struct TimeStretch {
  double from = 0;
  double to = std::numeric_limits<double>::infinity();  // infinity: to the end
};

// The stretch written in `text`: plain decimal minutes, FROM below TO. None with `error` set to
// what is wrong, said of the option that took it ("takes minutes as FROM-TO ...").
std::optional<TimeStretch> ParseTimeStretch(const std::string& text, std::string& error);

// Minutes in the shortest decimals that read back as the same number ("0.5", "2"), in any
// locale.
std::string MinutesText(double minutes);
// The stretch as a person wrote it, in short decimals: "0.5-1.2", "2-".
std::string StretchText(const TimeStretch& stretch);

}  // namespace outputs::plot
