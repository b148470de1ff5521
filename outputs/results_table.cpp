#include "outputs/results_table.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#include "outputs/run_recorder.h"

namespace outputs {

namespace {

// The column texts of the run's ending and of the menu's flags.
const char* EndingText(core::RunEnding ending) {
  switch (ending) {
    case core::RunEnding::StopKey: return "stop key";
    case core::RunEnding::LastSlot: return "slot 299";
    case core::RunEnding::SteadyState: return "steady state";
    case core::RunEnding::Wrapped: break;  // a wrapped run shows no results
  }
  return "wrapped";
}

const char* LoopText(core::LoopMode mode) {
  switch (mode) {
    case core::LoopMode::Off: return "OFF";
    case core::LoopMode::Open: return "OPEN";
    case core::LoopMode::Closed: return "CLOSED";
  }
  return "";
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

bool ResultsTable::open(const std::string& path, std::string& error) {
  // The rows a table already has stay; a device or a pipe is only written to.
  std::string kept;
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
      error = "cannot read " + path + ": " + std::strerror(errno);
      return false;
    }
    kept = text.str();
  }
  if (!file_.open(path, error)) return false;
  if (kept.empty()) {
    kept = std::string(Header) + "\n";
  } else if (kept.back() != '\n') {
    kept += '\n';
  }
  file_.write(kept);
  return true;
}

void ResultsTable::add(const core::Model& m, const core::MenuState& menu, long run, core::RunEnding ending) {
  if (!file_.isOpen()) return;
  const std::size_t n = m.currentSlot();
  const core::ModelState& s = m.s;
  const core::OldValues& o = m.old;
  const core::ParameterTable& p = m.p;
  std::string row = std::to_string(run) + "," + EndingText(ending) + "," + std::to_string(n);
  const core::Real values[] = {
      o.SAP,    o.SVP,    o.PAP,    o.PVP,    o.RF,     o.LF,     o.RAP,
      o.VS,     o.VPA,    o.VPV,    o.VSA,    o.VSV,    o.VU,     o.MCFP,
      s.SAP[n], s.SVP[n], s.PAP[n], s.PVP[n], s.RF[n],  s.LF[n],  s.RAP[n],
      s.VS[n],  s.VPA[n], s.VPV[n], s.VSA[n], s.VSV[n], p.VU,     m.MCFP,
      p.SlopeR, p.InterceptR, p.MaxRCO, p.SlopeL, p.InterceptL, p.MaxLCO,
      p.CPA,    p.CPV,    p.CSA,    p.CSV,    p.RSA,    p.RP,     p.RV,     p.HR};
  for (core::Real v : values) {
    row += ',';
    AppendRecordValue(row, v);
  }
  // Appended piece by piece: GCC 12 misreads a chain of `+` as overlapping copies in release builds.
  row += ',';
  row += LoopText(menu.loop);
  row += ',';
  row += menu.continuous == core::ContinuousMode::On ? 'Y' : 'N';
  row += ',';
  row += menu.display == core::DisplayMode::Picture ? 'P' : 'N';
  row += '\n';
  file_.write(row);
}

bool ResultsTable::close(std::string& error) {
  if (!file_.isOpen()) return true;
  return file_.commit(error);
}

}  // namespace outputs
