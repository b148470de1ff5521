#include "reflex/reflex_editor.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace reflex {

using console::Ending;

namespace {

constexpr int FirstGridRow = 10;
constexpr int GridColumn = 13;

// The receptor areas as the screen names them. Rows 6 and 7 keep these labels although row 6
// is fed with the pulmonary arterial pressure and row 7 with the pulmonary venous one.
constexpr std::array<std::string_view, core::ReceptorRows> RowLabels = {
    "0. RCS", "1. LCS", "2. CSP", "3. AA", "4. RA", "5. LA", "6. PV", "7. PA", "8. RV", "9. LV",
};

void ShowFrame(console::TextConsole& con) {
  con.ClearScreen();
  con.MoveCursor(7, 20, console::Cursor::Hidden);
  con.WriteText(" PARAMETER EFFECTED BY REFLEX ", Ending::NewLine);
  con.MoveCursor(8, 14, console::Cursor::Hidden);
  con.WriteText("RSA   RP    RV    CSA   CSV   CPA   CPV   CONT  HR    SET.P", Ending::NewLine);
  // The header's line end leaves the cursor at row 9, column 1.
  con.WriteText("RECEPTOR     0     1     2     3     4     5     6     7     8     9", Ending::NewLine);
  for (std::string_view label : RowLabels) con.WriteText(label, Ending::NewLine);
}

// Each field is six characters wide, its second character under the header word and the
// column number; a value too wide for its field pushes the rest of its row to the right.
void ShowGrid(console::TextConsole& con, const core::ReflexTable& table) {
  for (int i = 0; i < core::ReceptorRows; ++i) {
    con.MoveCursor(FirstGridRow + i, GridColumn, console::Cursor::Hidden);
    const core::ReflexTable::Row& row = table.entry[static_cast<std::size_t>(i)];
    con.WriteFormatted("##.###", std::span<const core::Real>(row.data(), core::ReflexOutputs));
    con.WriteFormatted("###.##", {row[core::SetPointColumn]});
  }
}

// A table place from a typed row or column: nearest whole number, halves away from zero.
// Returns -1 for an answer that names no place of the table.
int TablePlace(core::Real answer, int places) {
  const long k = core::WholeNumber(answer, -1);
  return (k >= 0 && k < places) ? static_cast<int>(k) : -1;
}

}  // namespace

void RunReflexEditor(console::TextConsole& con, core::ReflexTable& table) {
  const std::string blanks(79, ' ');
  ShowFrame(con);
  for (;;) {
    ShowGrid(con, table);
    con.MoveCursor(21, 1, console::Cursor::Hidden);
    con.WriteText(blanks, Ending::NewLine);
    con.WriteText(blanks);

    con.MoveCursor(21, 13, console::Cursor::Hidden);
    const core::Real row = con.ReadNumber("RECEPTOR AREA: ROW NUMBER    ");
    // The answer leaves when it names a row above 9 once made a whole number, halves away
    // from zero: 9.4 still edits row 9, while 9.5, 10 and 99 leave. The test is made on the
    // Real itself, so that an answer of any size leaves without being converted.
    if (row >= 9.5f) {
      con.ClearScreen();
      return;
    }
    con.MoveCursor(22, 13, console::Cursor::Hidden);
    const core::Real column = con.ReadNumber("OUTPUT FACTOR: COLUMN NUMBER ");
    con.MoveCursor(23, 13, console::Cursor::Hidden);
    const core::Real value = con.ReadNumber("NEW FACTOR NUMBER             ");

    // A row below 0 or a column outside 0..9 names no entry: the cycle then stores nothing and
    // goes on as any other, with the grid drawn again unchanged and the questions asked anew.
    const int i = TablePlace(row, core::ReceptorRows);
    const int j = TablePlace(column, core::ReflexColumns);
    if (i >= 0 && j >= 0) table.K(i, j) = value;

    con.MoveCursor(23, 1, console::Cursor::Hidden);
    con.WriteText(blanks, Ending::NewLine);
  }
}

}  // namespace reflex
