// PLACEHOLDER until the graphics screen lands.
#include "picture/graphics_screen.h"

namespace picture {

void EnterPictureScreen(console::TextConsole& con) {
  con.SetScreenMode(platform::ScreenMode::Graphics320);
  con.HideKeyLegend();
  con.ClearScreen();
}
void LoadScreenImage(console::TextConsole&, std::string_view) {}
void CaptureBlock(console::TextConsole&, int, int, int, int, std::span<std::uint8_t>) {}
void PutBlockXor(console::TextConsole&, int, int, std::span<const std::uint8_t>) {}
void DrawLine(console::TextConsole&, int, int, int, int, int) {}

}  // namespace picture
