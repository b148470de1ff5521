#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_console.h"
#include "machine/adapter.h"

namespace picture {

// The 320 x 200 four-colour picture screen: entering it, loading the background picture into
// the video buffer, capturing rectangles into PixelBlocks and placing them by exclusive-or, and
// drawing lines. The drawing statements work on the adapter they draw on; one that cannot be
// carried out throws a GraphicsError ("File not found", "Bad file mode", "Input past end",
// "Illegal function call"), which ShowingErrors puts on the screen before the program ends.

// A graphics statement that could not be carried out: the message the screen shows for it, and
// the file it is about (the picture file), if any.
struct GraphicsError {
  std::string message;
  std::string file;
};

// Writes the message at the cursor, as any text, and ends the program with status 1
// (machine::ProgramEnd) and the message, after the file's name when there is a file.
[[noreturn]] void ShowErrorAndEnd(console::TextConsole& con, const std::string& message, const std::string& file = "");

// Runs graphics statements for the screen of `con`: a failing one ends the program, its message
// on the screen.
template <class Statements>
void ShowingErrors(console::TextConsole& con, Statements&& statements) {
  try {
    statements();
  } catch (const GraphicsError& e) {
    ShowErrorAndEnd(con, e.message, e.file);
  }
}

// 320 x 200 mode with colour, background 9, palette 3, legend off, every pixel 0, cursor home.
void EnterPictureScreen(console::TextConsole& con);

// Reads a ScreenImageFile into the video buffer from offset 0, from the first of its places
// (picture/program_files.h) where it is.
void LoadScreenImage(machine::Adapter& screen, std::string_view fileName);

// Stores the rectangle between the two corners (both included, either order) as a PixelBlock:
// width in bits and height as 16-bit words, then the rows packed two bits a pixel.
void CaptureBlock(const machine::Adapter& screen, int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);

// Combines the block with the screen at (x, y) by exclusive-or, pixel by pixel.
void PutBlockXor(machine::Adapter& screen, int x, int y, std::span<const std::uint8_t> block);
// The same without the error: false, and the screen untouched, where PutBlockXor would fail.
// A picture's step places its frames this way, so that no error handling stands in its path.
bool PlaceBlockXor(machine::Adapter& screen, int x, int y, std::span<const std::uint8_t> block) noexcept;

// Sets the pixels from (x1, y1) to (x2, y2), both included; end points off the screen are first
// moved to its nearest edge.
void DrawLine(machine::Adapter& screen, int x1, int y1, int x2, int y2, int colour);

}  // namespace picture
