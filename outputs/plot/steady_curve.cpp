#include "outputs/plot/steady_curve.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "outputs/results_table.h"

namespace outputs::plot {

namespace {

// The fields of one CSV line, quoted fields unquoted; false on an unclosed quote.
bool CsvFields(const std::string& line, std::vector<std::string>& out) {
  out.clear();
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.push_back(std::move(field));
      field.clear();
    } else {
      field += c;
    }
  }
  out.push_back(std::move(field));
  return !quoted;
}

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
const char* const SweepColumns[] = {"right_slope",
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

std::string NameOf(const std::string& path) {
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

// A table's rows by session, in the order the sessions first appear.
struct Table {
  std::vector<std::string> header;
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::vector<std::string>>> rows;
  std::size_t column(const std::string& name) const {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  }
  const std::string& field(const std::vector<std::string>& row, const std::string& name) const {
    static const std::string none;
    const std::size_t c = column(name);
    return c < row.size() ? row[c] : none;
  }
};

// The rows of the table at `path`, checked field by field; false with `error` naming the line.
bool ReadRows(const std::string& path, std::ifstream& in, Table& t, std::string& error) {
  auto fault = [&](std::size_t line, const std::string& what) {
    error = path + ":" + std::to_string(line) + ": " + what;
    return false;
  };
  std::string line;
  if (!std::getline(in, line)) return fault(1, "no header line (is this a results table?)");
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line != ResultsTable::Header) return fault(1, "the header is not that of a results table of this version");
  CsvFields(line, t.header);
  const std::size_t session = t.column("session"), run = t.column("run");
  // Sessions by their stamp; one whose first run comes again under the same stamp (two sessions
  // on different hosts in one instant) is another session.
  std::map<std::string, int> repeats;
  std::vector<std::string> f;
  for (std::size_t lineNo = 2; std::getline(in, line); ++lineNo) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line == ResultsTable::Header) continue;  // tables gathered from several outputs
    if (!CsvFields(line, f)) return fault(lineNo, "a quote is not closed");
    if (f.size() != t.header.size()) {
      return fault(lineNo,
                   std::to_string(f.size()) + " fields where the header has " + std::to_string(t.header.size()));
    }
    double v;
    for (const char* name : {"new_RAP", "new_RF"}) {
      if (!Number(t.field(f, name), v))
        return fault(lineNo, std::string("bad ") + name + " '" + t.field(f, name) + "'");
    }
    std::string key = f[session] + "#" + std::to_string(repeats[f[session]]);
    if (f[run] == "1" && t.rows.count(key)) key = f[session] + "#" + std::to_string(++repeats[f[session]]);
    if (!t.rows.count(key)) t.order.push_back(key);
    t.rows[key].push_back(f);
  }
  if (in.bad()) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

SteadyPoint PointOf(const Table& t, const std::vector<std::string>& r) {
  SteadyPoint p{NumberOr(t.field(r, "new_RAP"), NAN),
                NumberOr(t.field(r, "new_RF"), NAN),
                std::nullopt,
                std::nullopt,
                0,
                std::strtol(t.field(r, "run").c_str(), nullptr, 10),
                {}};
  double a = 0, b = 0;
  if (Number(t.field(r, "old_RAP"), a) && Number(t.field(r, "old_RF"), b)) {
    p.oldRap = a;
    p.oldOutput = b;
  }
  return p;
}

// A column a person sets at the menu or in the reflex table: not the session's, the run's, a
// result of the run (old_, new_; the stressed volume apart), a factor the reflex computed or a
// value it made of it.
bool SetByPerson(const std::string& name) {
  for (const char* not_ : {"old_", "new_", "factor_", "effective_"}) {
    if (name.rfind(not_, 0) == 0) return name == "new_VS";
  }
  for (const char* not_ : {"session", "lesson", "run", "ending", "iterations", "continuous", "display"}) {
    if (name == not_) return false;
  }
  return true;
}

// What was changed before a row's run, from the row before it: each value a person sets, the
// stressed volume and the loop among them, as old → new.
std::string ChangesBetween(const Table& t, const std::vector<std::string>& before,
                           const std::vector<std::string>& row) {
  std::string out;
  for (std::size_t c = 0; c < t.header.size() && c < row.size() && c < before.size(); ++c) {
    const std::string& name = t.header[c];
    if (!SetByPerson(name)) continue;
    double a = 0, b = 0;
    const bool numbers = Number(before[c], a) && Number(row[c], b);
    if (numbers ? Rounded(a) == Rounded(b) : before[c] == row[c]) continue;
    std::string words = name == "new_VS" ? "stressed volume" : name == "reflex_loop" ? "loop" : name;
    std::replace(words.begin(), words.end(), '_', ' ');
    out += (out.empty() ? "" : ", ") + words + " " + (numbers ? Shown(a) : before[c]) + " \u2192 " +
           (numbers ? Shown(b) : row[c]);
  }
  return out;
}

// The loops the rows ran with, each once, in the order met.
std::string LoopsOf(const Table& t) {
  std::vector<std::string> loops;
  for (const std::string& s : t.order) {
    for (const auto& r : t.rows.at(s)) {
      const std::string& loop = t.field(r, "reflex_loop");
      if (!loop.empty() && std::find(loops.begin(), loops.end(), loop) == loops.end()) loops.push_back(loop);
    }
  }
  std::string out;
  for (const std::string& l : loops) out += (out.empty() ? "" : " / ") + l;
  return out;
}

void SessionCurve(const Table& t, SteadyCurve& curve) {
  for (const std::string& s : t.order) {
    const auto& rows = t.rows.at(s);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      curve.points.push_back(PointOf(t, rows[i]));
      if (i > 0) curve.points.back().changes = ChangesBetween(t, rows[i - 1], rows[i]);
    }
  }
}

// The column the sessions' last rows differ in most; the header's size where none differs.
std::size_t SweptColumn(const Table& t) {
  std::size_t best = t.header.size(), most = 1;
  for (const char* name : SweepColumns) {
    std::vector<double> values;
    for (const std::string& s : t.order) {
      double v;
      if (Number(t.field(t.rows.at(s).back(), name), v) &&
          std::find(values.begin(), values.end(), Rounded(v)) == values.end()) {
        values.push_back(Rounded(v));
      }
    }
    if (values.size() > most) {
      most = values.size();
      best = t.column(name);
    }
  }
  return best;
}

SteadyModel ModelOf(const Table& t, const std::vector<std::string>& r) {
  auto v = [&](const char* name) { return NumberOr(t.field(r, name), NAN); };
  return {v("new_VS") / (v("C_SA") + v("C_SV")), v("new_MCFP"), v("effective_right_slope"), v("right_intercept"),
          v("right_max")};
}

void SweepCurve(const Table& t, SteadyCurve& curve) {
  const auto& first = t.rows.at(t.order.front());
  if (first.size() > 1) {
    curve.before = PointOf(t, first.front());
    curve.before->oldRap.reset();
    curve.before->oldOutput.reset();
    curve.model = ModelOf(t, first.front());
  }
  // Each session's last row, in the order of the column the sessions differ in most.
  const std::size_t best = SweptColumn(t);
  for (const std::string& s : t.order) {
    SteadyPoint p = PointOf(t, t.rows.at(s).back());
    p.oldRap.reset();
    p.oldOutput.reset();
    if (best < t.header.size()) p.swept = NumberOr(t.rows.at(s).back()[best], 0);
    curve.points.push_back(p);
  }
  if (best < t.header.size()) {
    curve.swept = t.header[best];
    std::stable_sort(curve.points.begin(), curve.points.end(),
                     [](const SteadyPoint& a, const SteadyPoint& b) { return a.swept < b.swept; });
  }
}

}  // namespace

std::optional<SteadyCurve> ReadSteadyCurve(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  Table t;
  if (!ReadRows(path, in, t, error)) return std::nullopt;
  SteadyCurve curve;
  curve.name = NameOf(path);
  curve.sweep = t.order.size() > 1;
  curve.loop = LoopsOf(t);
  if (!t.order.empty()) {
    curve.lesson = t.field(t.rows.at(t.order.front()).front(), "lesson");
    if (curve.lesson.size() > 5 && curve.lesson.compare(curve.lesson.size() - 5, 5, ".keys") == 0) {
      curve.lesson.resize(curve.lesson.size() - 5);
    }
  }
  if (curve.sweep) {
    SweepCurve(t, curve);
  } else {
    SessionCurve(t, curve);
  }
  return curve;
}

}  // namespace outputs::plot
