#pragma once
#include "chart/session_event.h"

namespace frontends::web {

// What a screen reader is told of the session as it happens, from its events rather than from
// the screen: one short sentence when a run starts (with what was changed at the menu), at each
// live adjustment, and when a run ends (why, and after how many iterations). Each goes to the
// page's live region (circulus_page.js), which says a run's end together with the question of
// the results screen that follows it.
class PageSpeech {
 public:
  void take(const chart::SessionEvent& e);

 private:
  unsigned slot_ = 0;  // the slot of the last step shown: the run's iterations at its end
};

}  // namespace frontends::web
