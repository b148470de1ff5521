#include "outputs/session_trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/model_state.h"
#include "machine/shown_text.h"
#include "outputs/csv_reader.h"
#include "outputs/record_format.h"

namespace outputs {

namespace {

// A number of the record: digits, or a spelling of NaN or an infinity.
bool ReadReal(std::string_view text, float& out) {
  // Without this test an empty field would pass as 0: strtof reads nothing, and its end pointer
  // then equals the end of the text.
  if (text.empty()) return false;
  // A copy, because strtof needs a terminating zero, which a view into a line does not have.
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

// The record's quantities among the record's columns.
const std::array<std::size_t, RecordQuantityCount>& ColumnsOfQuantities() {
  static const std::array<std::size_t, RecordQuantityCount> at = [] {
    std::array<std::size_t, RecordQuantityCount> a{};
    for (std::size_t q = 0; q < RecordQuantityCount; ++q) a[q] = chart::IndexOf(*chart::ColumnNamed(QuantityNames[q]));
    return a;
  }();
  return at;
}

bool SameName(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace

std::optional<Quantity> QuantityNamed(std::string_view name) {
  for (std::size_t q = 0; q < QuantityCount; ++q) {
    if (SameName(QuantityNames[q], name)) return static_cast<Quantity>(q);
  }
  return std::nullopt;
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
    out.push_back(chart::NumberChange(n, first->from, last->to).text() +
                  (keys == 1 ? " (a key)" : " (" + std::to_string(keys) + " keys)"));
  }
  return out;
}

void SessionTrace::take(const chart::SessionEvent& e) {
  if (const auto* start = std::get_if<chart::RunStarted>(&e)) {
    TraceRun run;
    run.number = static_cast<long>(runs_.size()) + 1;
    for (const chart::SettingChange& c : start->changes) run.changes.push_back(c.text());
    run.loop = start->loop;
    runs_.push_back(std::move(run));
  } else if (const auto* step = std::get_if<chart::StepShown>(&e)) {
    takeStep(*step, nullptr);
  } else if (const auto* key = std::get_if<chart::LiveAdjustment>(&e)) {
    // A key acts from the next step on, the first step of the run still to come.
    if (!runs_.empty()) runs_.back().adjustments.push_back({runs_.back().steps, key->name, key->from, key->to});
  }
}

void SessionTrace::take(const chart::SessionEvent& e, const core::Model& m) {
  if (const auto* step = std::get_if<chart::StepShown>(&e)) {
    takeStep(*step, &m);
  } else {
    take(e);
  }
}

void SessionTrace::takeStep(const chart::StepShown& step, const core::Model* m) {
  std::array<float, QuantityCount> v{};
  v.fill(std::numeric_limits<float>::quiet_NaN());  // what was not kept is a gap
  for (std::size_t q = 0; q < RecordQuantityCount; ++q) v[q] = step.values[ColumnsOfQuantities()[q]];
  if (m) {
    // The factors as the step used them (the closed loop computed them just before it) and the
    // filling pressure that the results screen would show, were the run stopped here.
    for (int j = 0; j < core::ReflexOutputs; ++j) {
      v[static_cast<std::size_t>(FactorQuantity(j))] = m->F[static_cast<std::size_t>(j)];
    }
    v[static_cast<std::size_t>(Quantity::MCFP)] = core::MeanFillingPressure(*m, m->currentSlot());
    held_ = (1u << QuantityCount) - 1;
  }
  addValues(v, runs_.empty());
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
      c.gaps |= 1u << q;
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
      m.gaps |= c.gaps;
      for (std::size_t q = 0; q < QuantityCount; ++q) {
        if (!(m.lo[q] <= c.lo[q])) m.lo[q] = std::isnan(c.lo[q]) ? m.lo[q] : c.lo[q];
        if (!(m.hi[q] >= c.hi[q])) m.hi[q] = std::isnan(c.hi[q]) ? m.hi[q] : c.hi[q];
      }
    }
    run.columns = std::move(merged);
    columns_ += run.columns.size();
  }
}

namespace {

// Where the record's header has the run, the slot and each quantity: the record's own are
// needed, the others (absent: the header's size) are read where there. An empty text, or the
// name of the first needed column it lacks.
constexpr std::size_t ColumnsRead = QuantityCount + 2;
std::string FindColumns(const std::vector<std::string>& header, std::array<std::size_t, ColumnsRead>& at) {
  for (std::size_t i = 0; i < at.size(); ++i) {
    const std::string_view name = i < 2 ? RecordColumns()[i].name : QuantityNames[i - 2];
    at[i] = static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    if (at[i] == header.size() && i < RecordQuantityCount + 2) return std::string(name);
  }
  return "";
}

}  // namespace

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
  std::array<std::size_t, ColumnsRead> at{};
  if (const std::string lacking = FindColumns(header, at); !lacking.empty()) {
    return fault("the header has no column " + lacking + " (is this a run record?)");
  }
  SessionTrace trace;
  for (std::size_t q = RecordQuantityCount; q < QuantityCount; ++q) {
    if (at[q + 2] != header.size()) trace.held_ |= 1u << q;
  }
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
    v.fill(std::numeric_limits<float>::quiet_NaN());  // a column the record lacks is a gap
    for (std::size_t q = 0; q < QuantityCount; ++q) {
      if (at[q + 2] == header.size()) continue;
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
  // The title is the file's first comment: only the file's beginning is read, and a pipe whose
  // keys were played already is not waited for.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return "";
  std::string text(64 * 1024, '\0');
  const ssize_t n = ::read(fd, text.data(), text.size());
  ::close(fd);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t lineEnd = std::min(text.find('\n', at), text.size());
    const std::string_view line = std::string_view(text).substr(at, lineEnd - at);
    at = lineEnd + 1;
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    if (line[start] != '#') return "";
    const std::size_t first = line.find_first_not_of("# \t", start);
    if (first == std::string::npos) continue;
    const std::size_t end = line.find_last_not_of(" \t\r");
    return std::string(line.substr(first, end + 1 - first));
  }
  return "";
}

}  // namespace outputs
