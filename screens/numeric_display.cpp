#include "screens/numeric_display.h"

#include <array>

namespace screens {

namespace {

// Each label ends one column left of its field's last digit, so that it stands over the
// integer part; the header sits on row 25, which the step rows scroll past.
constexpr std::string_view Header = "     sap      svp      pap      pvp    rflow    lflow     rap      vs   n";

}  // namespace

void ShowNumericHeader(console::TextConsole& con) {
  con.ClearScreen();
  con.SetScreenMode(machine::ScreenMode::Text);
  con.MoveCursor(25, 1, console::Cursor::Hidden);
  con.WriteText(Header);
  con.MoveCursor(1, 1, console::Cursor::Hidden);
}

void ShowNumericStep(console::TextConsole& con, const core::Model& m) {
  const std::size_t n = m.currentSlot();
  const core::ModelState& s = m.s;
  const std::array<core::Real, 8> row = {s.SAP[n], s.SVP[n], s.PAP[n], s.PVP[n], s.RF[n], s.LF[n], s.RAP[n], s.VS[n]};
  con.WriteFormatted("######.##", row);
  con.WriteFormatted("#####", {m.N}, console::Ending::NewLine);
}

}  // namespace screens
