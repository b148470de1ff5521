#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "console/text_console.h"

namespace picture {

// The 320 x 200 four-colour picture screen: entering it, loading the background picture into
// the video buffer, capturing rectangles into PixelBlocks and placing them by exclusive-or, and
// drawing lines. Errors ("File not found", "Bad file mode", "Input past end", "Illegal function
// call") are shown on the screen and end the program with status 1 (machine::ProgramEnd).

// 320 x 200 mode with colour, background 9, palette 3, legend off, every pixel 0, cursor home.
void EnterPictureScreen(console::TextConsole& con);

// Reads a ScreenImageFile into the video buffer from offset 0: looked up in the current
// directory, then beside the program and in the installed data directory.
void LoadScreenImage(console::TextConsole& con, std::string_view fileName);

// Stores the rectangle between the two corners (both included, either order) as a PixelBlock:
// width in bits and height as 16-bit words, then the rows packed two bits a pixel.
void CaptureBlock(console::TextConsole& con, int x1, int y1, int x2, int y2,
                  std::span<std::uint8_t> buffer);

// Combines the block with the screen at (x, y) by exclusive-or, pixel by pixel.
void PutBlockXor(console::TextConsole& con, int x, int y, std::span<const std::uint8_t> block);

// Sets the pixels from (x1, y1) to (x2, y2), both included; end points off the screen are first
// moved to its nearest edge.
void DrawLine(console::TextConsole& con, int x1, int y1, int x2, int y2, int colour);

}  // namespace picture
