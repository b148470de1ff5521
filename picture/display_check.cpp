#include "picture/display_check.h"

namespace picture {

void CheckDisplayAdapter(console::TextConsole& con) {
  machine::Pc& pc = con.pc();
  if ((pc.equipment & 0x30) != 0x30) return;
  pc.equipment = static_cast<std::uint8_t>((pc.equipment & 0xCF) | 0x10);
  con.SetScreenMode(machine::ScreenMode::Graphics320);
  con.SetScreenMode(machine::ScreenMode::Text);
  con.SetTextWidth(40);
  machine::Adapter& a = pc.adapter;
  a.cursorVisible = true;
  a.cursorStartLine = 6;
  a.cursorEndLine = 7;
  a.changed = true;
}

}  // namespace picture
