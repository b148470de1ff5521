#pragma once
#include "app/program.h"
#include "frontends/shared/key_log.h"

namespace app {

// Keeps the session's keys in LOG from now on, as a lesson draft: the menu's choices told apart
// from the answers to its items' questions, and each run's start told what was changed at the
// results screen before it.
void KeepSessionKeys(Program& p, frontends::KeyLog& log);

}  // namespace app
