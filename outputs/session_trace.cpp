#include "outputs/session_trace.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

#include "machine/shown_text.h"
#include "outputs/csv_reader.h"
#include "outputs/record_format.h"

namespace outputs {

namespace {

// A number of the record: digits, or a spelling of NaN or an infinity.
bool ReadReal(std::string_view text, float& out) {
  if (text.empty()) return false;
  const std::string s(text);
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);  // reads "nan", "inf", "-inf" in any case too
  return end == s.c_str() + s.size();
}

template <typename T>
bool ReadWhole(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// A value as a slide shows it: four significant digits, no exponent for ordinary sizes.
std::string Short(core::Real v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", static_cast<double>(v));
  return text;
}

// "what old → new", with as many digits as tell the two apart.
std::string Change(const std::string& what, core::Real from, core::Real to) {
  std::string a = Short(from), b = Short(to);
  if (a == b) {
    char text[2][32];
    std::snprintf(text[0], sizeof text[0], "%.9g", static_cast<double>(from));
    std::snprintf(text[1], sizeof text[1], "%.9g", static_cast<double>(to));
    a = text[0];
    b = text[1];
  }
  return what + " " + a + " \u2192 " + b;
}

// The parameters a person changes, with the short names a slide can carry.
struct Named {
  const char* name;
  core::Real core::ParameterTable::*member;
};
const Named Parameters[] = {
    {"right slope", &core::ParameterTable::SlopeR},
    {"right intercept", &core::ParameterTable::InterceptR},
    {"right max", &core::ParameterTable::MaxRCO},
    {"left slope", &core::ParameterTable::SlopeL},
    {"left intercept", &core::ParameterTable::InterceptL},
    {"left max", &core::ParameterTable::MaxLCO},
    {"C pul art", &core::ParameterTable::CPA},
    {"C pul vein", &core::ParameterTable::CPV},
    {"C sys art", &core::ParameterTable::CSA},
    {"C sys vein", &core::ParameterTable::CSV},
    {"R sys art", &core::ParameterTable::RSA},
    {"R pul art", &core::ParameterTable::RP},
    {"R sys vein", &core::ParameterTable::RV},
    {"unstressed volume", &core::ParameterTable::VU},
    {"heart rate", &core::ParameterTable::HR},
};
// The receptor rows and output columns of the reflex table, as the menu and the editor name them.
const char* const Receptors[] = {"RCSP", "LCSP", "CSP", "AAP", "RAP", "LAP", "PAP", "row 7", "RVP", "LVP"};
const char* const Outputs[] = {"R sys art", "R pul art",  "R sys vein",    "C sys art", "C sys vein",
                               "C pul art", "C pul vein", "contractility", "heart rate"};

bool Same(core::Real a, core::Real b) { return a == b || (std::isnan(a) && std::isnan(b)); }

std::string LoopName(core::LoopMode mode) {
  switch (mode) {
    case core::LoopMode::Off: return "OFF";
    case core::LoopMode::Open: return "OPEN";
    case core::LoopMode::Closed: return "CLOSED";
  }
  return "";
}

// A stressed volume that moved by more than this share within one step was moved by a key.
constexpr float VolumeJump = 1e-3f;

}  // namespace

RunSettings RunSettings::Of(const core::Model& m, const core::MenuState& menu) {
  RunSettings s;
  s.p = m.p;
  s.receptorInputs = m.receptorInputs;
  s.reflex = m.reflex;
  s.loop = menu.loop;
  s.continuous = menu.continuous;
  s.VS = m.s.VS[m.currentSlot()];
  return s;
}

std::vector<std::string> ChangesBetween(const RunSettings& before, const RunSettings& after) {
  // The modes first: they change what the run is about.
  std::vector<std::string> out;
  if (before.loop != after.loop) out.push_back("loop " + LoopName(before.loop) + " \u2192 " + LoopName(after.loop));
  if (before.continuous != after.continuous) {
    out.push_back(after.continuous == core::ContinuousMode::On ? "continuous on" : "continuous off");
  }
  // The total stressed volume moves in its last digits as Calculate carries it into the veins:
  // only a change a person made counts.
  if (Short(before.VS) != Short(after.VS)) out.push_back(Change("stressed volume", before.VS, after.VS));
  for (const Named& n : Parameters) {
    if (!Same(before.p.*n.member, after.p.*n.member))
      out.push_back(Change(n.name, before.p.*n.member, after.p.*n.member));
  }
  for (int i = 0; i < 10; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (!Same(before.receptorInputs[at], after.receptorInputs[at])) {
      out.push_back(Change(std::string(Receptors[at]) + " input", before.receptorInputs[at], after.receptorInputs[at]));
    }
  }
  // The reflex table a receptor row at a time: its set point, then its gains.
  for (int i = 0; i < 10; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (!Same(before.reflex.SP(i), after.reflex.SP(i))) {
      out.push_back(Change(std::string(Receptors[at]) + " set point", before.reflex.SP(i), after.reflex.SP(i)));
    }
    for (int j = 0; j < 9; ++j) {
      if (!Same(before.reflex.K(i, j), after.reflex.K(i, j))) {
        out.push_back(
            Change(std::string(Receptors[at]) + " gain on " + Outputs[j], before.reflex.K(i, j), after.reflex.K(i, j)));
      }
    }
  }
  return out;
}

std::vector<std::string> AdjustmentSummary(const std::vector<TraceAdjustment>& adjustments) {
  std::vector<std::string> names;
  for (const TraceAdjustment& a : adjustments) {
    bool seen = false;
    for (const std::string& n : names) seen = seen || n == a.name;
    if (!seen) names.push_back(a.name);
  }
  std::vector<std::string> out;
  for (const std::string& n : names) {
    const TraceAdjustment* first = nullptr;
    const TraceAdjustment* last = nullptr;
    int keys = 0;
    for (const TraceAdjustment& a : adjustments) {
      if (a.name != n) continue;
      if (!first) first = &a;
      last = &a;
      ++keys;
    }
    out.push_back(Change(n, first->from, last->to) + (keys == 1 ? " (a key)" : " (" + std::to_string(keys) + " keys)"));
  }
  return out;
}

void SessionTrace::add(const core::Model& m, const core::MenuState& menu) {
  const core::ModelState& s = m.s;
  const std::size_t n = m.currentSlot();
  const bool startsRun = runs_.empty() || (n == 1 && runEnded_);
  RunSettings now = RunSettings::Of(m, menu);
  std::vector<std::string> changes;
  if (startsRun && last_) {
    changes = ChangesBetween(*last_, now);
  } else if (last_ && !runs_.empty()) {
    // Within a run only the live adjustment keys change anything: a parameter, or the veins'
    // volume (which moves the total).
    const std::uint64_t step = runs_.back().steps;
    for (const Named& p : Parameters) {
      if (!Same(last_->p.*p.member, now.p.*p.member)) {
        runs_.back().adjustments.push_back({step, p.name, last_->p.*p.member, now.p.*p.member});
      }
    }
    if (std::fabs(now.VS - last_->VS) > VolumeJump * std::fabs(last_->VS)) {
      runs_.back().adjustments.push_back({step, "stressed volume", last_->VS, now.VS});
    }
  }
  const std::string loop = LoopName(now.loop);
  last_ = std::move(now);
  addValues({s.SAP[n], s.PAP[n], s.RAP[n], s.SVP[n], s.PVP[n], s.RF[n], s.LF[n], s.VSA[n], s.VSV[n], s.VPA[n],
             s.VPV[n]},
            startsRun);
  if (startsRun) {
    runs_.back().changes = std::move(changes);
    runs_.back().loop = loop;
    runEnded_ = false;
  }
}

void SessionTrace::addValues(const std::array<float, QuantityCount>& v, bool startsRun) {
  if (startsRun) {
    TraceRun run;
    run.number = static_cast<long>(runs_.size()) + 1;
    runs_.push_back(std::move(run));
  }
  TraceRun& run = runs_.back();
  const std::uint64_t step = run.steps++;
  if (run.columns.empty() || step >= run.columns.back().first + stepsPerColumn()) {
    TraceColumn c;
    c.first = step & ~(stepsPerColumn() - 1);
    c.lo.fill(std::numeric_limits<float>::quiet_NaN());
    c.hi.fill(std::numeric_limits<float>::quiet_NaN());
    run.columns.push_back(c);
    ++columns_;
  }
  TraceColumn& c = run.columns.back();
  ++c.count;
  for (std::size_t q = 0; q < QuantityCount; ++q) {
    if (!std::isfinite(v[q])) {
      c.gaps = static_cast<std::uint16_t>(c.gaps | (1u << q));
    } else {
      if (!(c.lo[q] <= v[q])) c.lo[q] = v[q];
      if (!(c.hi[q] >= v[q])) c.hi[q] = v[q];
    }
  }
  if (columns_ > MaxColumns + runs_.size()) coarsen();
}

void SessionTrace::coarsen() {
  ++level_;
  const std::uint64_t width = stepsPerColumn();
  columns_ = 0;
  for (TraceRun& run : runs_) {
    std::vector<TraceColumn> merged;
    for (const TraceColumn& c : run.columns) {
      if (merged.empty() || c.first >= merged.back().first + width) {
        TraceColumn m = c;
        m.first = c.first & ~(width - 1);
        merged.push_back(m);
        continue;
      }
      TraceColumn& m = merged.back();
      m.count += c.count;
      m.gaps = static_cast<std::uint16_t>(m.gaps | c.gaps);
      for (std::size_t q = 0; q < QuantityCount; ++q) {
        if (!(m.lo[q] <= c.lo[q])) m.lo[q] = std::isnan(c.lo[q]) ? m.lo[q] : c.lo[q];
        if (!(m.hi[q] >= c.hi[q])) m.hi[q] = std::isnan(c.hi[q]) ? m.hi[q] : c.hi[q];
      }
    }
    run.columns = std::move(merged);
    columns_ += run.columns.size();
  }
}

std::optional<SessionTrace> SessionTrace::ReadRecord(const std::string& path, std::string& error) {
  CsvReader in(RecordBounds);
  if (!in.open(path, error)) return std::nullopt;
  auto fault = [&](const std::string& what) {
    error = path + ":" + std::to_string(in.line()) + ": " + what;
    return std::nullopt;
  };
  std::vector<std::string> header, f;
  CsvReader::Result got = in.next(header, error);
  if (got == CsvReader::Result::Fault) return std::nullopt;
  if (got == CsvReader::Result::End) return error = path + ":1: no header line (is this a run record?)", std::nullopt;
  // The columns a figure draws, found by their names.
  std::array<std::size_t, QuantityCount + 2> at{};
  for (std::size_t i = 0; i < at.size(); ++i) {
    const std::string_view name = i < 2 ? RecordColumns()[i].name : QuantityNames[i - 2];
    at[i] = static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    if (at[i] == header.size())
      return fault("the header has no column " + std::string(name) + " (is this a run record?)");
  }
  SessionTrace trace;
  long lastRun = 0;
  unsigned lastSlot = 0;
  while ((got = in.next(f, error)) == CsvReader::Result::Row) {
    if (f.size() != header.size()) {
      return fault(std::to_string(f.size()) + " fields where the header has " + std::to_string(header.size()));
    }
    long run = 0;
    unsigned n = 0;
    if (!ReadWhole(f[at[0]], run) || run < 1) return fault("bad run number '" + machine::ShownText(f[at[0]]) + "'");
    if (!ReadWhole(f[at[1]], n) || n < 1 || n > static_cast<unsigned>(core::LastSlot)) {
      return fault("bad slot '" + machine::ShownText(f[at[1]]) + "'");
    }
    std::array<float, QuantityCount> v{};
    for (std::size_t q = 0; q < QuantityCount; ++q) {
      if (!ReadReal(f[at[q + 2]], v[q])) {
        return fault("bad " + std::string(QuantityNames[q]) + " '" + machine::ShownText(f[at[q + 2]]) + "'");
      }
    }
    const bool wraps = lastSlot == static_cast<unsigned>(core::LastSlot) && n == 1;
    trace.addValues(v, trace.runs_.empty() || (run != lastRun && !wraps));
    lastRun = run;
    lastSlot = n;
  }
  if (got == CsvReader::Result::Fault) return std::nullopt;
  return trace;
}

std::string LessonTitle(const std::string& path) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    if (line[start] != '#') return "";
    const std::size_t text = line.find_first_not_of("# \t", start);
    if (text == std::string::npos) continue;
    const std::size_t end = line.find_last_not_of(" \t\r");
    return line.substr(text, end + 1 - text);
  }
  return "";
}

}  // namespace outputs
