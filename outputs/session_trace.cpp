#include "outputs/session_trace.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace outputs {

namespace {

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t comma = line.find(',');
    out.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return out;
    line.remove_prefix(comma + 1);
  }
}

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

}  // namespace

void SessionTrace::add(const core::Model& m, long run) {
  const std::size_t n = m.currentSlot();
  const core::ModelState& s = m.s;
  TracePoint p;
  p.run = static_cast<std::int32_t>(run);
  p.n = static_cast<std::uint16_t>(n);
  p.value = {s.SAP[n], s.PAP[n], s.PVP[n], s.SVP[n], s.RAP[n], s.RF[n],
             s.LF[n],  s.VSA[n], s.VSV[n], s.VPA[n], s.VPV[n]};
  points_.push_back(p);
}

std::optional<SessionTrace> SessionTrace::ReadRecord(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  auto fault = [&](std::size_t line, const std::string& what) {
    error = path + ":" + std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  std::string line;
  if (!std::getline(in, line)) return fault(1, "no header line (is this a run record?)");
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::vector<std::string_view> header = Fields(line);
  auto column = [&](std::string_view name) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return i;
    }
    return std::nullopt;
  };
  std::array<std::size_t, QuantityCount + 2> at{};
  const std::string_view names[] = {"run", "n"};
  for (std::size_t i = 0; i < 2 + QuantityCount; ++i) {
    const std::string_view name = i < 2 ? names[i] : QuantityNames[i - 2];
    auto c = column(name);
    if (!c) return fault(1, "the header has no column " + std::string(name) + " (is this a run record?)");
    at[i] = *c;
  }

  SessionTrace trace;
  std::size_t lineNo = 1;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string_view> f = Fields(line);
    if (f.size() != header.size()) {
      return fault(lineNo, std::to_string(f.size()) + " fields where the header has " + std::to_string(header.size()));
    }
    TracePoint p;
    if (!ReadWhole(f[at[0]], p.run) || p.run < 1) return fault(lineNo, "bad run number '" + std::string(f[at[0]]) + "'");
    if (!ReadWhole(f[at[1]], p.n) || p.n < 1 || p.n > core::LastSlot) {
      return fault(lineNo, "bad slot '" + std::string(f[at[1]]) + "'");
    }
    for (std::size_t q = 0; q < QuantityCount; ++q) {
      if (!ReadReal(f[at[q + 2]], p.value[q])) {
        return fault(lineNo, "bad " + std::string(QuantityNames[q]) + " '" + std::string(f[at[q + 2]]) + "'");
      }
    }
    trace.points_.push_back(p);
  }
  if (in.bad()) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return trace;
}

}  // namespace outputs
