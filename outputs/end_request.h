#pragma once

namespace outputs {

// What tells that the program was asked to end: `asked()` true, and `wakeFd` (when not -1)
// readable from that moment. Set once, at the start of the program; until then a write waits
// for its reader, and a read for its writer, as long as it takes.
void StopWaitingOn(int wakeFd, int (*asked)());

// True once the program was asked to end.
bool EndAsked();
// Readable once the program was asked to end; -1 when nothing was set.
int EndWakeFd();

}  // namespace outputs
