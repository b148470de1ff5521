#include "outputs/steady_curve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>

#include "machine/shown_text.h"
#include "outputs/csv_reader.h"
#include "outputs/results_format.h"

namespace outputs {

namespace {

bool Number(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

double NumberOr(const std::string& text, double otherwise) {
  double v;
  return Number(text, v) ? v : otherwise;
}

// The columns a sweep varies: the parameters of the menu and the stressed volume.
constexpr std::array<std::string_view, 15> SweepColumns = {"right_slope",
                                                           "right_intercept",
                                                           "right_max",
                                                           "left_slope",
                                                           "left_intercept",
                                                           "left_max",
                                                           "C_PA",
                                                           "C_PV",
                                                           "C_SA",
                                                           "C_SV",
                                                           "R_SA",
                                                           "R_PA",
                                                           "R_SV",
                                                           "new_VS",
                                                           "HR"};

std::size_t Column(std::string_view name) { return CsvColumnIndex(ResultsColumns(), name); }

// What the curve takes from one row.
struct SteadyRow {
  SteadyPoint point;
  std::array<double, SweepColumns.size()> sweep;  // NaN where not a number
};

SteadyRow RowOf(const std::vector<std::string>& f) {
  static const std::size_t rap = Column("new_RAP"), rf = Column("new_RF"), run = Column("run");
  static const std::size_t oldRap = Column("old_RAP"), oldRf = Column("old_RF");
  SteadyRow r{{NumberOr(f[rap], 0), NumberOr(f[rf], 0), std::nullopt, std::nullopt, 0,
               std::strtol(f[run].c_str(), nullptr, 10)},
              {}};
  double a, b;
  if (Number(f[oldRap], a) && Number(f[oldRf], b)) {
    r.point.oldRap = a;
    r.point.oldOutput = b;
  }
  for (std::size_t i = 0; i < SweepColumns.size(); ++i) {
    r.sweep[i] = NumberOr(f[Column(SweepColumns[i])], std::numeric_limits<double>::quiet_NaN());
  }
  return r;
}

// A value to four significant digits, so that sessions that differ only in the last bits of a
// volume carried through a run count as one value.
double Rounded(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v);
  return std::strtod(text, nullptr);
}

std::string NameOf(const std::string& path) {
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

// The sessions of a table, as they first appear: every row of the first, the first and last
// of every other.
struct Sessions {
  std::vector<std::vector<SteadyRow>> rows;
  std::map<std::string, std::size_t> latest;  // each stamp's latest session

  void add(const std::string& stamp, long run, SteadyRow row) {
    auto at = latest.find(stamp);
    // One whose first run comes again under the same stamp (two sessions on different hosts in
    // one instant) is another session.
    if (at == latest.end() || run == 1) {
      latest[stamp] = rows.size();
      rows.emplace_back();
      if (rows.size() == 2 && rows[0].size() > 2) rows[0].erase(rows[0].begin() + 1, rows[0].end() - 1);
      rows.back().push_back(row);
      return;
    }
    std::vector<SteadyRow>& session = rows[at->second];
    if (rows.size() > 1 && session.size() == 2) session.pop_back();
    session.push_back(row);
  }
};

// A row that the table's writer left cut short (an older version, on a full disk) is left out
// and told; any other row of the wrong length is a fault.
bool Cut(const CsvReader& in, std::size_t fields, std::size_t header, const std::string& path,
         std::vector<std::string>& notes) {
  if (fields >= header) return false;
  notes.push_back(path + ":" + std::to_string(in.line()) + ": a row cut short (" + std::to_string(fields) + " of " +
                  std::to_string(header) + " fields, as a full disk leaves it) is left out");
  return true;
}

std::optional<Sessions> ReadSessions(const std::string& path, std::vector<std::string>& notes, std::string& error) {
  CsvReader in(ResultsBounds);
  if (!in.open(path, error)) return std::nullopt;
  auto fault = [&](const std::string& what) {
    error = path + ":" + std::to_string(in.line()) + ": " + what;
    return std::nullopt;
  };
  const std::size_t columns = ResultsColumns().size();
  std::vector<std::string> f;
  CsvReader::Result got = in.next(f, error);
  if (got == CsvReader::Result::Fault) return std::nullopt;
  auto isHeader = [&] {
    if (f.size() != columns) return false;
    for (std::size_t i = 0; i < columns; ++i) {
      if (f[i] != ResultsColumns()[i].name) return false;
    }
    return true;
  };
  if (got == CsvReader::Result::End) return fault("no header line (is this a results table?)");
  if (!isHeader()) return fault("the header is not that of a results table of this version");
  Sessions sessions;
  while ((got = in.next(f, error)) == CsvReader::Result::Row) {
    if (isHeader() || Cut(in, f.size(), columns, path, notes)) continue;  // tables gathered from several outputs
    if (f.size() != columns) {
      return fault(std::to_string(f.size()) + " fields where the header has " + std::to_string(columns));
    }
    double v;
    for (std::string_view name : {"new_RAP", "new_RF"}) {
      const std::string& field = f[Column(name)];
      if (!Number(field, v)) return fault("bad " + std::string(name) + " '" + machine::ShownText(field) + "'");
    }
    sessions.add(f[Column("session")], std::strtol(f[Column("run")].c_str(), nullptr, 10), RowOf(f));
  }
  if (got == CsvReader::Result::Fault) return std::nullopt;
  return sessions;
}

// A sweep: each session's last row, in the order of the column the sessions differ in most.
void SweepCurve(const Sessions& sessions, SteadyCurve& curve) {
  if (sessions.rows.front().size() > 1) {
    curve.before = sessions.rows.front().front().point;
    curve.before->oldRap.reset();
    curve.before->oldOutput.reset();
  }
  std::size_t best = SweepColumns.size(), most = 1;
  for (std::size_t c = 0; c < SweepColumns.size(); ++c) {
    std::vector<double> values;
    for (const auto& s : sessions.rows) {
      const double v = s.back().sweep[c];
      if (!std::isnan(v) && std::find(values.begin(), values.end(), Rounded(v)) == values.end()) {
        values.push_back(Rounded(v));
      }
    }
    if (values.size() > most) {
      most = values.size();
      best = c;
    }
  }
  for (const auto& s : sessions.rows) {
    SteadyPoint p = s.back().point;
    p.oldRap.reset();
    p.oldOutput.reset();
    if (best < SweepColumns.size()) p.swept = s.back().sweep[best];
    curve.points.push_back(p);
  }
  if (best < SweepColumns.size()) {
    curve.swept = SweepColumns[best];
    std::stable_sort(curve.points.begin(), curve.points.end(),
                     [](const SteadyPoint& a, const SteadyPoint& b) { return a.swept < b.swept; });
  }
}

}  // namespace

std::optional<SteadyCurve> ReadSteadyCurve(const std::string& path, std::string& error) {
  SteadyCurve curve;
  auto sessions = ReadSessions(path, curve.notes, error);
  if (!sessions) return std::nullopt;
  curve.name = NameOf(path);
  curve.sweep = sessions->rows.size() > 1;
  if (curve.sweep) {
    SweepCurve(*sessions, curve);
  } else {
    for (const auto& s : sessions->rows) {
      for (const SteadyRow& r : s) curve.points.push_back(r.point);
    }
  }
  return curve;
}

}  // namespace outputs
