#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/session_event.h"
#include "core/model_state.h"
#include "core/real.h"

namespace outputs {

// The quantities a session is plotted by: first those of the run record, in the order of the
// figure's panels, then the reflex factors F(0)..F(8) that each step used and the mean
// circulatory filling pressure of its slot, which the record does not keep. The factors and the
// filling pressure are named as the results table names them.
enum class Quantity {
  SAP,
  PAP,
  RAP,
  SVP,
  PVP,
  RF,
  LF,
  VSA,
  VSV,
  VPA,
  VPV,
  FactorRSA,
  FactorRP,
  FactorRV,
  FactorCSA,
  FactorCSV,
  FactorCPA,
  FactorCPV,
  FactorCONT,
  FactorHR,
  MCFP
};
inline constexpr std::size_t RecordQuantityCount = 11;
inline constexpr std::size_t QuantityCount = 21;
static_assert(QuantityCount <= 32, "a stretch marks its gaps in 32 bits");
inline constexpr std::array<std::string_view, QuantityCount> QuantityNames = {"SAP",
                                                                              "PAP",
                                                                              "RAP",
                                                                              "SVP",
                                                                              "PVP",
                                                                              "RF",
                                                                              "LF",
                                                                              "VSA",
                                                                              "VSV",
                                                                              "VPA",
                                                                              "VPV",
                                                                              "factor_R_SA",
                                                                              "factor_R_PA",
                                                                              "factor_R_SV",
                                                                              "factor_C_SA",
                                                                              "factor_C_SV",
                                                                              "factor_C_PA",
                                                                              "factor_C_PV",
                                                                              "factor_contractility",
                                                                              "factor_HR",
                                                                              "MCFP"};
// The quantity of reflex factor F(j), j one of core::factor's indices 0 to 8.
inline Quantity FactorQuantity(int j) { return static_cast<Quantity>(static_cast<int>(Quantity::FactorRSA) + j); }
// The quantity of a name, in any case ("sap" is SAP, "mcfp" MCFP); none for another name.
std::optional<Quantity> QuantityNamed(std::string_view name);

// A stretch of consecutive steps of one run: the lowest and highest finite value of each
// quantity over it (NaN when it has none), and which quantities were not finite somewhere in it.
struct TraceColumn {
  std::uint64_t first = 0;  // the stretch's first step, counted from the run's start (0)
  std::uint64_t count = 0;
  std::array<float, QuantityCount> lo{}, hi{};
  std::uint32_t gaps = 0;  // bit q: quantity q was NaN or infinite in the stretch (or not kept)
};

// A live adjustment key that took effect during a run: where, and what it changed.
struct TraceAdjustment {
  std::uint64_t step = 0;  // counted from the run's start (0)
  std::string name;  // "R sys art", "stressed volume"
  core::Real from = 0, to = 0;
};
// The adjustments of a run, one line for each quantity adjusted: its first value, its last and
// the keys pressed ("R sys art 1 → 1.158 (3 keys)").
std::vector<std::string> AdjustmentSummary(const std::vector<TraceAdjustment>& adjustments);

// One run as a person sees it: from a start at the menu (or the program's start) to its results
// screen; a continuous run's wraps stay within it.
struct TraceRun {
  long number = 0;  // 1 for the start-up run; run k ends at the session's k-th results screen
  std::uint64_t steps = 0;  // steps shown
  std::vector<std::string> changes;  // what the person changed before it
  std::string loop;  // the reflex loop it ran with (OFF, OPEN, CLOSED); empty when not known
  std::vector<TraceAdjustment> adjustments;
  std::vector<TraceColumn> columns;
};

// Every run of a session, kept for a figure drawn when the program ends, or read back from a run
// record. Memory stays bounded however long the session: each run's steps are kept in stretches
// of equal length (a power of two) with their lowest and highest values, and when the session
// holds more stretches than a figure could show, neighbouring stretches are merged.
class SessionTrace {
 public:
  // The stretches a session keeps at most (beyond one a run): several times the figure's width.
  static constexpr std::size_t MaxColumns = 8192;

  // An event of the session: a run's start with what was changed before it, a shown step, a
  // live key that took effect.
  void take(const chart::SessionEvent& e);
  // The same, with the model as it stands when the event is told: a shown step keeps beside the
  // record's quantities the reflex factors the step used and the mean filling pressure of its
  // slot, as the results screen computes it.
  void take(const chart::SessionEvent& e, const core::Model& m);
  // Reads a run record (the CSV of --record); columns are found by their header names, and
  // "NaN", "inf" and "-inf" (in any case) are read as such. A run that follows one ended at slot
  // 299 is taken for its continuous wrap. Columns of the quantities beyond the record's (a reflex
  // factor, MCFP) are read where the header has them. On a fault returns nothing, with `error`
  // naming the file and line.
  static std::optional<SessionTrace> ReadRecord(const std::string& path, std::string& error);

  const std::vector<TraceRun>& runs() const { return runs_; }
  std::uint64_t stepsPerColumn() const { return std::uint64_t{1} << level_; }
  std::size_t columnCount() const { return columns_; }
  // Whether the trace kept the quantity: a session's own trace keeps every one, a record's only
  // those it has columns for.
  bool holds(Quantity q) const { return (held_ >> static_cast<unsigned>(q)) & 1u; }

  // The figure's title (a lesson's first comment line, say); empty for the default.
  std::string title;

 private:
  void addValues(const std::array<float, QuantityCount>& v, bool startsRun);
  void takeStep(const chart::StepShown& step, const core::Model* m);
  void coarsen();

  std::vector<TraceRun> runs_;
  int level_ = 0;  // stretches of 2^level_ steps
  std::size_t columns_ = 0;
  std::uint32_t held_ = (1u << RecordQuantityCount) - 1;
};

// The first comment line of a lesson file, without its "#" and surrounding blanks; empty when
// the file cannot be read or has none before its first key.
std::string LessonTitle(const std::string& path);

}  // namespace outputs
