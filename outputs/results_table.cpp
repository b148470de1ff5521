#include "outputs/results_table.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>

namespace outputs {

namespace {

// Nine significant digits read back as the same float; the non-numbers in the words that
// spreadsheets read.
void WriteValue(std::FILE* f, core::Real v) {
  if (std::isnan(v)) {
    std::fputs(",NaN", f);
  } else if (std::isinf(v)) {
    std::fputs(v > 0 ? ",inf" : ",-inf", f);
  } else {
    std::fprintf(f, ",%.9g", static_cast<double>(v));
  }
}

std::string_view Trimmed(const std::string& flag) {
  std::string_view t(flag);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

}  // namespace

const char* const ResultsTable::Header =
    "run,ending,n,"
    "old_sap,old_svp,old_pap,old_pvp,old_flow,old_lflow,old_rap,"
    "old_stressed,old_pul_art,old_pul_vein,old_sys_art,old_sys_vein,old_unstressed,old_mcfp,"
    "new_sap,new_svp,new_pap,new_pvp,new_flow,new_lflow,new_rap,"
    "new_stressed,new_pul_art,new_pul_vein,new_sys_art,new_sys_vein,new_unstressed,new_mcfp,"
    "SlopeR,InterceptR,MaxRCO,SlopeL,InterceptL,MaxLCO,CPA,CPV,CSA,CSV,RSA,RP,RV,HR,"
    "loop,continuous,display";

RunEnding HowRunEnded(const core::Model& m) {
  if (m.N == static_cast<core::Real>(core::LastSlot)) return RunEnding::LastSlot;
  if (m.PolledKey == "S" || m.PolledKey == "s") return RunEnding::StopKey;
  return RunEnding::SteadyState;
}

bool ResultsTable::open(const std::string& path, std::string& error) {
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // A table that has rows already goes on under its header.
  if (std::ftell(file_) == 0) {
    std::fputs(Header, file_);
    std::fputc('\n', file_);
    failed_ = std::fflush(file_) != 0;
  }
  return true;
}

void ResultsTable::add(const core::Model& m, long run) {
  if (!file_) return;
  static const char* const endings[] = {"stop key", "slot 299", "steady state"};
  const std::size_t n = m.currentSlot();
  const core::ModelState& s = m.s;
  const core::OldValues& o = m.old;
  const core::ParameterTable& p = m.p;
  std::fprintf(file_, "%ld,%s,%zu", run, endings[static_cast<int>(HowRunEnded(m))], n);
  const core::Real values[] = {
      o.SAP,    o.SVP,    o.PAP,    o.PVP,    o.RF,     o.LF,     o.RAP,
      o.VS,     o.VPA,    o.VPV,    o.VSA,    o.VSV,    o.VU,     o.MCFP,
      s.SAP[n], s.SVP[n], s.PAP[n], s.PVP[n], s.RF[n],  s.LF[n],  s.RAP[n],
      s.VS[n],  s.VPA[n], s.VPV[n], s.VSA[n], s.VSV[n], p.VU,     m.MCFP,
      p.SlopeR, p.InterceptR, p.MaxRCO, p.SlopeL, p.InterceptL, p.MaxLCO,
      p.CPA,    p.CPV,    p.CSA,    p.CSV,    p.RSA,    p.RP,     p.RV,     p.HR};
  for (core::Real v : values) WriteValue(file_, v);
  std::fprintf(file_, ",%.*s,%s,%s\n", static_cast<int>(Trimmed(m.LoopMode).size()), Trimmed(m.LoopMode).data(),
               m.ContinuousMode.c_str(), m.DisplayMode.c_str());
  if (std::fflush(file_) != 0) failed_ = true;
}

bool ResultsTable::close() {
  if (!file_) return true;
  const bool ok = !failed_ && std::ferror(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return ok && closed;
}

}  // namespace outputs
