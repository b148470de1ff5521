#include "picture/display_check.h"

namespace picture {

void CheckDisplayAdapter(console::TextConsole& con) {
  platform::Pc& pc = con.pc();
  if ((pc.equipment & 0x30) != 0x30) return;
  pc.equipment = static_cast<std::uint8_t>((pc.equipment & 0xCF) | 0x10);
  con.SetScreenMode(platform::ScreenMode::Graphics320);
  con.SetScreenMode(platform::ScreenMode::Text);
  con.SetTextWidth(40);
  platform::Adapter& a = pc.adapter;
  a.cursorVisible = true;
  a.cursorStartLine = 6;
  a.cursorEndLine = 7;
  a.changed = true;
}

}  // namespace picture
