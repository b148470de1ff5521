/*
 * Passes key reads straight to the machine, with no echo.
 */
#include "console/text_console.h"

namespace console {

std::optional<machine::Key> TextConsole::PollKey() { return pc_.pollKey(); }

machine::Key TextConsole::WaitKey() { return pc_.waitKey(); }

}  // namespace console
