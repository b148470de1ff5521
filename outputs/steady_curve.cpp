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

// A column a person sets at the menu or in the reflex table: not the session's, the run's, a
// result of the run (old_, new_; the stressed volume apart), a factor the reflex computed or a
// value it made of it.
bool SetByPerson(std::string_view name) {
  for (std::string_view not_ : {"old_", "new_", "factor_", "effective_"}) {
    if (name.substr(0, not_.size()) == not_) return name == "new_VS";
  }
  for (std::string_view not_ : {"session", "lesson", "run", "ending", "iterations", "continuous", "display"}) {
    if (name == not_) return false;
  }
  return true;
}

const std::vector<std::size_t>& SettingColumns() {
  static const std::vector<std::size_t> columns = [] {
    std::vector<std::size_t> c;
    for (std::size_t i = 0; i < ResultsColumns().size(); ++i) {
      if (SetByPerson(ResultsColumns()[i].name)) c.push_back(i);
    }
    return c;
  }();
  return columns;
}

// What the curve takes from one row.
struct SteadyRow {
  SteadyPoint point;
  std::array<double, SweepColumns.size()> sweep;  // NaN where not a number
  std::vector<std::string> settings;  // the values of SettingColumns()
  std::string loop, lesson;
  SteadyModel model;
};

SteadyModel ModelOf(const std::vector<std::string>& f) {
  auto v = [&](std::string_view name) { return NumberOr(f[Column(name)], std::numeric_limits<double>::quiet_NaN()); };
  return {v("new_VS") / (v("C_SA") + v("C_SV")), v("new_MCFP"), v("effective_right_slope"), v("right_intercept"),
          v("right_max")};
}

SteadyRow RowOf(const std::vector<std::string>& f) {
  static const std::size_t rap = Column("new_RAP"), rf = Column("new_RF"), run = Column("run");
  static const std::size_t oldRap = Column("old_RAP"), oldRf = Column("old_RF");
  SteadyRow r{{NumberOr(f[rap], 0),
               NumberOr(f[rf], 0),
               std::nullopt,
               std::nullopt,
               0,
               std::strtol(f[run].c_str(), nullptr, 10),
               {}},
              {},
              {},
              f[Column("reflex_loop")],
              f[Column("lesson")],
              ModelOf(f)};
  for (std::size_t c : SettingColumns()) r.settings.push_back(f[c]);
  double a = 0, b = 0;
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

std::string Shown(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v);
  return text;
}

// What was changed before a row's run, from the row before it: each value a person sets, the
// stressed volume and the loop among them, as old → new.
std::string ChangesBetween(const SteadyRow& before, const SteadyRow& row) {
  std::string out;
  for (std::size_t i = 0; i < SettingColumns().size(); ++i) {
    const std::string& a = before.settings[i];
    const std::string& b = row.settings[i];
    double x = 0, y = 0;
    const bool numbers = Number(a, x) && Number(b, y);
    if (numbers ? Rounded(x) == Rounded(y) : a == b) continue;
    const std::string_view name = ResultsColumns()[SettingColumns()[i]].name;
    std::string words = name == "new_VS" ? "stressed volume" : name == "reflex_loop" ? "loop" : std::string(name);
    std::replace(words.begin(), words.end(), '_', ' ');
    out += (out.empty() ? "" : ", ") + words + " " + (numbers ? Shown(x) : a) + " \u2192 " + (numbers ? Shown(y) : b);
  }
  return out;
}

// The loops the rows ran with, each once, in the order met.
std::string LoopsOf(const std::vector<std::vector<SteadyRow>>& sessions) {
  std::vector<std::string> loops;
  for (const auto& s : sessions) {
    for (const SteadyRow& r : s) {
      if (!r.loop.empty() && std::find(loops.begin(), loops.end(), r.loop) == loops.end()) loops.push_back(r.loop);
    }
  }
  std::string out;
  for (const std::string& l : loops) out += (out.empty() ? "" : " / ") + l;
  return out;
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
  // A table of this version, or of an earlier one, whose columns are the first of this one's
  // (columns are only ever added at the end): the columns it lacks read as empty.
  std::size_t columns = ResultsColumns().size();
  std::vector<std::string> f;
  CsvReader::Result got = in.next(f, error);
  if (got == CsvReader::Result::Fault) return std::nullopt;
  auto isHeader = [&](std::size_t width) {
    if (f.size() != width || width > ResultsColumns().size()) return false;
    for (std::size_t i = 0; i < width; ++i) {
      if (f[i] != ResultsColumns()[i].name) return false;
    }
    return true;
  };
  if (got == CsvReader::Result::End) return fault("no header line (is this a results table?)");
  if (f.size() <= Column("display") || !isHeader(f.size())) {
    return fault("the header is not that of a results table of this version");
  }
  columns = f.size();
  Sessions sessions;
  while ((got = in.next(f, error)) == CsvReader::Result::Row) {
    if (isHeader(columns) || Cut(in, f.size(), columns, path, notes)) continue;  // tables gathered from several outputs
    if (f.size() != columns) {
      return fault(std::to_string(f.size()) + " fields where the header has " + std::to_string(columns));
    }
    f.resize(ResultsColumns().size());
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
    curve.model = sessions.rows.front().front().model;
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
  curve.loop = LoopsOf(sessions->rows);
  if (!sessions->rows.empty()) {
    curve.lesson = sessions->rows.front().front().lesson;
    if (curve.lesson.size() > 5 && curve.lesson.compare(curve.lesson.size() - 5, 5, ".keys") == 0) {
      curve.lesson.resize(curve.lesson.size() - 5);
    }
  }
  if (curve.sweep) {
    SweepCurve(*sessions, curve);
  } else {
    for (const auto& s : sessions->rows) {
      for (std::size_t i = 0; i < s.size(); ++i) {
        curve.points.push_back(s[i].point);
        if (i > 0) curve.points.back().changes = ChangesBetween(s[i - 1], s[i]);
      }
    }
  }
  return curve;
}

}  // namespace outputs
