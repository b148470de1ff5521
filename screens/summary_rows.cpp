/*
 * Lays out two three-row tables, pressures and flows above volumes, each with the stored old
 * values over those of the current slot. It only reads the model, so MCFP must already be computed
 * when it runs.
 */
#include "screens/results_screen.h"

namespace screens {

using console::Ending;

namespace {

// Nine characters a field: seven from column 4 fill columns 4 to 66 while the values fit, leaving
// columns 1 to 3 for OLD and NEW.
constexpr std::string_view Wide = "######.##";

}  // namespace

void ShowSummaryRows(console::TextConsole& con, const core::Model& m) {
  const core::ModelState& s = m.s;
  const core::OldValues& o = m.old;
  const std::size_t n = m.currentSlot();

  con.MoveCursor(1, 1, console::Cursor::Hidden);
  con.WriteText("        sap      svp      pap      pvp      flow     lflow    rap     iterations", Ending::NewLine);
  con.MoveCursor(2, 4, console::Cursor::Hidden);
  con.WriteFormatted(Wide, {o.SAP, o.SVP, o.PAP, o.PVP, o.RF, o.LF, o.RAP}, Ending::NewLine);
  con.MoveCursor(3, 4, console::Cursor::Hidden);
  con.WriteFormatted(Wide, {s.SAP[n], s.SVP[n], s.PAP[n], s.PVP[n], s.RF[n], s.LF[n], s.RAP[n]}, Ending::Stay);
  con.WriteFormatted("#####", {m.N}, Ending::NewLine);
  con.MoveCursor(2, 1, console::Cursor::Hidden);
  con.WriteText("OLD");
  con.MoveCursor(3, 1, console::Cursor::Hidden);
  con.WriteText("NEW");

  con.MoveCursor(4, 1, console::Cursor::Hidden);
  con.WriteText("vol: stressed pul-art  pul-vein sys-art  sys-vein unstressed  mcfp", Ending::NewLine);
  con.MoveCursor(5, 4, console::Cursor::Hidden);
  con.WriteFormatted(Wide, {o.VS, o.VPA, o.VPV, o.VSA, o.VSV, o.VU, o.MCFP}, Ending::NewLine);
  con.MoveCursor(6, 4, console::Cursor::Hidden);
  // VU and MCFP are single values, not slot histories. RedrawResults copies VU to the old values
  // after this call; copied before, both rows would show the same volume.
  con.WriteFormatted(Wide, {s.VS[n], s.VPA[n], s.VPV[n], s.VSA[n], s.VSV[n], m.p.VU, m.MCFP}, Ending::NewLine);
  con.MoveCursor(5, 1, console::Cursor::Hidden);
  con.WriteText("OLD");
  con.MoveCursor(6, 1, console::Cursor::Hidden);
  con.WriteText("NEW");
}

}  // namespace screens
