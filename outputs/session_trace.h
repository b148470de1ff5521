#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model_state.h"

namespace outputs {

// The quantities a session is plotted by, in the order of the figure's panels.
enum class Quantity { SAP, PAP, PVP, SVP, RAP, RF, LF, VSA, VSV, VPA, VPV };
inline constexpr std::size_t QuantityCount = 11;
inline constexpr std::array<std::string_view, QuantityCount> QuantityNames = {
    "SAP", "PAP", "PVP", "SVP", "RAP", "RF", "LF", "VSA", "VSV", "VPA", "VPV"};

// One shown step: its run (counted as the run record counts them, a continuous wrap starting
// a new one), its slot and the plotted quantities of that slot.
struct TracePoint {
  std::int32_t run = 0;
  std::uint16_t n = 0;
  std::array<float, QuantityCount> value{};
  float operator[](Quantity q) const { return value[static_cast<std::size_t>(q)]; }
};

// Every step of a session, kept for a figure drawn when the program ends, or read back from a
// run record.
class SessionTrace {
 public:
  void add(const core::Model& m, long run);
  // Reads a run record (the CSV of --record); columns are found by their header names, and
  // "NaN", "inf" and "-inf" (in any case) are read as such. On a fault returns nothing, with
  // `error` naming the file and line.
  static std::optional<SessionTrace> ReadRecord(const std::string& path, std::string& error);

  const std::vector<TracePoint>& points() const { return points_; }

 private:
  std::vector<TracePoint> points_;
};

}  // namespace outputs
