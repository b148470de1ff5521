#include "outputs/end_request.h"

namespace outputs {

namespace {

int endWakeFd = -1;
int (*endAsked)() = nullptr;

}  // namespace

void StopWaitingOn(int wakeFd, int (*asked)()) {
  endWakeFd = wakeFd;
  endAsked = asked;
}

bool EndAsked() { return endAsked != nullptr && endAsked() != 0; }

int EndWakeFd() { return endWakeFd; }

}  // namespace outputs
