#pragma once
#include "frontends/shared/device.h"

namespace frontends::web {

// The lesson's caption on the page, under the picture and never over it, in a live region that
// a screen reader reads out as it changes; while the lesson waits at a pause, a "go on" button
// beside it does what a key would.
void ShowPageCaption(const LessonCaption& caption);

}  // namespace frontends::web
