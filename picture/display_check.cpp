/*
 * Moves a machine set for monochrome over to the colour adapter and returns early for any other.
 */
#include "picture/display_check.h"

namespace picture {

void CheckDisplayAdapter(machine::Pc& pc, console::TextConsole& con) {
  if ((pc.equipment & 0x30) != 0x30) return;
  // Only bits 4-5 change: 0x7D becomes 0x5D.
  pc.equipment = static_cast<std::uint8_t>((pc.equipment & 0xCF) | 0x10);
  con.SetScreenMode(machine::ScreenMode::Graphics320);
  con.SetScreenMode(machine::ScreenMode::Text);
  con.SetTextWidth(40);
  pc.adapter.setCursorVisible(true);
  pc.adapter.setCursorShape(6, 7);
}

}  // namespace picture
