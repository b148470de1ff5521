#pragma once
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/real.h"
#include "machine/pc.h"

namespace console {

using core::Real;

// Whether a write stays on the line or ends it.
enum class Ending { Stay, NewLine };

// Whether the cursor mark shows where the cursor stands.
enum class Cursor { Hidden, Shown };

// The character screen that every screen of the program writes through: 25 rows, rows 1 to 24
// scrolling and row 25 fixed, texts placed by the fitting rule, numbers in the free form or
// through number pictures, one typed number read after a prompt, a key poll and the tune.
// The virtual PC shows no function-key legend on row 25, so no screen has one to switch off.
class TextConsole {
 public:
  explicit TextConsole(machine::Pc& pc) : pc_(pc) {}

  int width() const { return pc_.adapter.columns(); }
  int row() const { return pc_.adapter.cursorRow(); }
  int column() const { return pc_.adapter.cursorColumn(); }

  // Selecting the text mode keeps the width of the mode before it (40 after the 320 x 200
  // mode, 80 after the 640 x 200 mode); the text mode is always the colour-burst-off variant.
  void SetScreenMode(machine::ScreenMode mode);
  // The width of the text mode, as the start-up display check sets it.
  void SetTextWidth(int columns);
  // Background colour and palette of the 320 x 200 mode.
  void SetColours(std::uint8_t background, std::uint8_t palette);
  void ClearScreen();
  void MoveCursor(int row, int column, Cursor cursor);

  void WriteText(std::string_view text, Ending ending = Ending::Stay);
  void WriteNumber(Real value, Ending ending = Ending::Stay);
  void WriteFormatted(std::string_view picture, std::span<const Real> values, Ending ending = Ending::Stay);
  void WriteFormatted(std::string_view picture, std::initializer_list<Real> values, Ending ending = Ending::Stay) {
    WriteFormatted(picture, std::span<const Real>(values.begin(), values.size()), ending);
  }
  void LineEnd();

  Real ReadNumber(std::string_view prompt);
  // The key waiting, without waiting: none when no key is there.
  std::optional<machine::Key> PollKey();
  // The next key, waiting (without using the processor) until one comes.
  machine::Key WaitKey();
  void PlayTune(std::string_view notes);

  // Writes characters at the cursor with no fitting rule: the column passing the last one
  // ends the line by itself.
  void WriteRaw(std::string_view text);

 private:
  void PutCharacter(unsigned char c);
  // Writes a character into a cell without moving the cursor.
  void PutCell(int row, int column, unsigned char c);
  void ScrollUp();
  void BlankRow(int row);
  void ClearAll();
  // One typed line with echo and editing, up to the Enter key (which is not echoed).
  std::string ReadLine();

  machine::Pc& pc_;
  std::string scratch_;  // the text of a number being written, kept to spare the heap
  double tuneFinished_ = 0;  // clock time when the last note played has finished, rest included
};

}  // namespace console
