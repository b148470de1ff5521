/*
 * Turns the model's current slot into one line of comma-separated text and hands it to the output
 * file, which keeps the failure state that close reports. While no file is open, record does
 * nothing and returns true, so callers need not ask first.
 */
#include "outputs/run_recorder.h"

#include <cmath>
#include <cstdio>

namespace outputs {

void AppendRecordValue(std::string& row, core::Real value) {
  // The C library spells a NaN by its sign ("-nan"), which readers of CSV do not take.
  if (std::isnan(value)) {
    row += "NaN";
  } else if (std::isinf(value)) {
    row += value > 0 ? "inf" : "-inf";
  } else {
    // The longest result has a sign, nine digits, a point and an exponent, so it fits and n is its
    // true length.
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    row.append(text, static_cast<std::size_t>(n));
  }
}

bool RunRecorder::open(const std::string& path, std::string& error) {
  run_ = 0;
  if (!file_.open(path, error)) return false;
  file_.write("run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF\n");
  return true;
}

bool RunRecorder::record(const core::Model& m) {
  if (!file_.isOpen()) return true;
  const std::size_t n = m.currentSlot();
  // Counted before the row is built, so slot 1 already carries the new number.
  if (n == 1) ++run_;
  const core::ModelState& s = m.s;
  const core::Real values[] = {s.SAP[n], s.SVP[n], s.PAP[n],  s.PVP[n],  s.RAP[n], s.VPA[n], s.VPV[n],
                               s.VSA[n], s.VSV[n], s.VPUL[n], s.VSYS[n], s.VS[n],  s.RF[n],  s.LF[n]};
  std::string row = std::to_string(run_) + "," + std::to_string(n);
  for (core::Real v : values) {
    row += ',';
    AppendRecordValue(row, v);
  }
  row += '\n';
  return file_.write(row);
}

bool RunRecorder::close(std::string& error) {
  if (!file_.isOpen()) {
    // Not being open is a success unless an earlier failure is the cause; then its message is
    // passed on.
    if (!file_.failed()) return true;
    error = file_.error();
    return false;
  }
  return file_.commit(error);
}

}  // namespace outputs
