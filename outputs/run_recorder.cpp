#include "outputs/run_recorder.h"

#include <cerrno>
#include <cstring>

namespace outputs {

bool RunRecorder::open(const std::string& path, std::string& error) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  std::fputs("run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF\n", file_);
  return true;
}

void RunRecorder::record(const core::Model& m) {
  if (!file_) return;
  const std::size_t n = m.currentSlot();
  if (n == 1) ++run_;
  const core::ModelState& s = m.s;
  const core::Real values[] = {s.SAP[n], s.SVP[n], s.PAP[n], s.PVP[n], s.RAP[n],
                               s.VPA[n], s.VPV[n], s.VSA[n], s.VSV[n], s.VPUL[n],
                               s.VSYS[n], s.VS[n], s.RF[n], s.LF[n]};
  std::fprintf(file_, "%ld,%zu", run_, n);
  for (core::Real v : values) std::fprintf(file_, ",%.9g", static_cast<double>(v));
  std::fputc('\n', file_);
}

bool RunRecorder::close() {
  if (!file_) return true;
  const bool ok = std::ferror(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return ok && closed;
}

}  // namespace outputs
