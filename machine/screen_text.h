#pragma once
#include <string>

#include "machine/adapter.h"

namespace machine {

// The 25 screen rows as text, one line each with trailing blanks removed; in a graphics mode
// the characters last written into each cell.
std::string ScreenText(const Adapter& adapter);

}  // namespace machine
