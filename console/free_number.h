#pragma once
#include <string>

#include "core/real.h"

namespace console {

// The free number form: "-" or a space, the number in at most seven significant digits (fixed
// while it fits seven integer digits and the 10^-7 place, else with an exponent), and one
// trailing space. NaN and the infinities are written " NaN ", " Inf " and "-Inf ".
void AppendFreeNumber(std::string& out, core::Real value);
std::string FreeNumberText(core::Real value);

}  // namespace console
