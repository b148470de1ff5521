#include "outputs/results_table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string_view>

#include "outputs/run_recorder.h"

namespace outputs {

namespace {

// The column texts of the run's ending and of the reflex loop.
const char* EndingText(core::RunEnding ending) {
  switch (ending) {
    case core::RunEnding::StopKey: return "stop key";
    case core::RunEnding::SlotsUsedUp: return "slot 299";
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

// A text field as spreadsheets read it: quoted, with its quotes doubled, where it holds a
// comma, a quote or a line end.
void AppendText(std::string& row, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    row += text;
    return;
  }
  row += '"';
  for (char c : text) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

}  // namespace

// Names as the record and the figure spell the quantities (SAP, RF, VSV, ...), a compartment's
// compliance and resistance as C_ and R_ of the same compartment, in the units of the menu.
const char* const ResultsTable::Header =
    "session,lesson,run,ending,iterations,"
    "old_SAP,old_SVP,old_PAP,old_PVP,old_RF,old_LF,old_RAP,"
    "old_VS,old_VPA,old_VPV,old_VSA,old_VSV,old_VU,old_MCFP,"
    "new_SAP,new_SVP,new_PAP,new_PVP,new_RF,new_LF,new_RAP,"
    "new_VS,new_VPA,new_VPV,new_VSA,new_VSV,new_VU,new_MCFP,"
    "right_slope,right_intercept,right_max,left_slope,left_intercept,left_max,"
    "C_PA,C_PV,C_SA,C_SV,R_SA,R_PA,R_SV,HR,"
    "factor_contractility,factor_C_PA,factor_C_PV,factor_C_SA,factor_C_SV,"
    "factor_R_SA,factor_R_PA,factor_R_SV,factor_HR,"
    "effective_right_slope,effective_left_slope,effective_C_PA,effective_C_PV,effective_C_SA,"
    "effective_C_SV,effective_R_SA,effective_R_PA,effective_R_SV,effective_HR,"
    "reflex_loop,continuous,display";

SessionStamp SessionStampNow(const std::string* keysFile, const std::string* table) {
  SessionStamp stamp;
  // Sessions that write one table take their start time in turn, under a lock on the table's
  // directory, and each holds it until the clock has moved on: no two of them get one stamp,
  // however close together they start.
  int directory = -1;
  if (table && *table != "-") {
    const std::size_t slash = table->rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : table->substr(0, slash);
    directory = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (directory >= 0 && ::flock(directory, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  const auto now = std::chrono::system_clock::now();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch());
  if (directory >= 0) {
    while (std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()) <=
           micros) {
      const timespec pause{0, 1000};
      ::nanosleep(&pause, nullptr);
    }
    ::close(directory);  // and with it the lock
  }
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const long fraction = static_cast<long>(micros.count() % 1000000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char date[32], offset[8], text[48];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  std::strftime(offset, sizeof offset, "%z", &local);  // +hhmm; ISO 8601 writes it +hh:mm
  std::snprintf(text, sizeof text, "%s.%06ld%.3s:%.2s", date, fraction, offset, offset + 3);
  stamp.started = text;
  if (keysFile) {
    const std::size_t slash = keysFile->rfind('/');
    stamp.lesson = slash == std::string::npos ? *keysFile : keysFile->substr(slash + 1);
  }
  return stamp;
}

bool ResultsTable::open(const std::string& path, std::string& error) {
  rows_ = 0;
  if (!file_.openLog(path, error)) return false;
  if (!file_.isLogFile()) return true;
  // A table already there must have these columns, or the rows would not line up.
  std::ifstream in(path, std::ios::binary);
  std::string first;
  if (in && std::getline(in, first)) {
    if (!first.empty() && first.back() == '\r') first.pop_back();
    if (first != Header) {
      error = "cannot append to " + path + ": its first line is not the header of a results table of this version" +
              " (name a new file)";
      file_.discard();
      return false;
    }
  }
  return true;
}

bool ResultsTable::add(const core::Model& m, const core::MenuState& menu, core::RunEnding ending) {
  if (!file_.isOpen()) return true;
  const std::size_t n = m.currentSlot();
  const core::ModelState& s = m.s;
  const core::OldValues& o = m.old;
  const core::ParameterTable& p = m.p;
  const auto& F = m.F;
  using namespace core::factor;
  ++rows_;
  std::string row;
  AppendText(row, session_.started);
  row += ',';
  AppendText(row, session_.lesson);
  row += ',' + std::to_string(rows_) + ',' + EndingText(ending) + ',' + std::to_string(n);
  const core::Real old[] = {o.SAP, o.SVP, o.PAP, o.PVP, o.RF,  o.LF, o.RAP,
                            o.VS,  o.VPA, o.VPV, o.VSA, o.VSV, o.VU, o.MCFP};
  for (core::Real v : old) {
    row += ',';
    // The first results screen shows zeros here; no state was recorded before it.
    if (rows_ > 1) AppendRecordValue(row, v);
  }
  const core::Real values[] = {s.SAP[n], s.SVP[n], s.PAP[n], s.PVP[n], s.RF[n], s.LF[n], s.RAP[n], s.VS[n], s.VPA[n],
                               s.VPV[n], s.VSA[n], s.VSV[n], p.VU, m.MCFP, p.SlopeR, p.InterceptR, p.MaxRCO, p.SlopeL,
                               p.InterceptL, p.MaxLCO, p.CPA, p.CPV, p.CSA, p.CSV, p.RSA, p.RP, p.RV, p.HR, F[CONT],
                               F[CPA], F[CPV], F[CSA], F[CSV], F[RSA], F[RP], F[RV], F[HR],
                               // The menu's fourth column: each value as the reflex scales it.
                               p.SlopeR * F[CONT], p.SlopeL * F[CONT], p.CPA * F[CPA], p.CPV * F[CPV], p.CSA * F[CSA],
                               p.CSV * F[CSV], p.RSA * F[RSA], p.RP * F[RP], p.RV * F[RV], p.HR * F[HR]};
  for (core::Real v : values) {
    row += ',';
    AppendRecordValue(row, v);
  }
  // Appended piece by piece: GCC 12 misreads a chain of `+` as overlapping copies in release builds.
  row += ',';
  row += LoopText(menu.loop);
  row += ',';
  row += menu.continuous == core::ContinuousMode::On ? "yes" : "no";
  row += ',';
  row += menu.display == core::DisplayMode::Picture ? "picture" : "numbers";
  row += '\n';
  return file_.append(row, std::string(Header) + "\n");
}

bool ResultsTable::close(std::string& error) {
  if (!file_.isOpen()) {
    if (!file_.failed()) return true;
    error = file_.error();
    return false;
  }
  return file_.commit(error);
}

}  // namespace outputs
