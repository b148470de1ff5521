#pragma once
#include <string>
#include <vector>

#include "machine/adapter.h"

namespace frontends {

// What the program waits for, as its screen shows it: a prompt shows the cursor (the menu's,
// an item's new value, the reflex table's row, column and gain), a question of the adjustment
// keys stands on row 4 of the run's screen, and a run shows neither.
enum class Waiting { Run, SysOrPul, ArtOrVen, RightOrLeft, Menu, Value, ReflexTable };

Waiting WaitingFor(const machine::Adapter& adapter);

// One line of what the keys do in that state, for a title bar or a status line.
std::string KeyLegend(Waiting waiting);

// The keys of that state, a line each ("S         stop the run"), for a help screen.
std::vector<std::string> KeyHelp(Waiting waiting);

}  // namespace frontends
