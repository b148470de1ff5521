#pragma once
#include "console/text_console.h"
#include "machine/pc.h"

namespace picture {

// Makes sure that output goes to the colour adapter: an equipment byte that announces an
// 80 x 25 monochrome display (bits 4-5 both set) is rewritten to 40 x 25 colour, and the
// colour adapter is woken in its 40-column text mode with an underline cursor.
void CheckDisplayAdapter(machine::Pc& pc, console::TextConsole& con);

}  // namespace picture
