#pragma once
#include <fstream>
#include <iterator>
#include <string>

#include "machine/adapter.h"
#include "machine/font8x8.h"

// The adapter in the picture screen's mode and colours with the background picture loaded,
// read straight from the picture file (a 7-byte header, then the video buffer).
inline machine::Adapter PictureScreen() {
  machine::Adapter a;
  a.setMode(machine::ScreenMode::Graphics320);
  a.setColumns(40);
  a.setBackground(9);
  a.setPalette(3);
  std::ifstream in(CIRCULUS_SOURCE_DIR "/assets/DISP4.BAS", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t i = 7; i < file.size() && i - 7 < machine::Adapter::VideoBytes; ++i) {
    a.setVideoByte(i - 7, static_cast<std::uint8_t>(file[i]));
  }
  return a;
}

// Text written as the console writes it on the picture screen: each glyph in colour `ink` on
// `paper` over its whole cell, and the character kept in the cell (unless `keepChar` is off, as
// for a label that belongs to the picture itself).
inline void WriteOnPicture(machine::Adapter& a, int row, int column, const std::string& text, int ink = 3,
                           int paper = 0, bool keepChar = true) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = column + static_cast<int>(i);
    const machine::Glyph& g = machine::GlyphOf(static_cast<unsigned char>(text[i]));
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        a.setPixel(8 * (c - 1) + x, 8 * (row - 1) + y, (g[static_cast<std::size_t>(y)] & (0x80 >> x)) ? ink : paper);
      }
    }
    if (keepChar) a.setCell(row, c, static_cast<std::uint8_t>(text[i]));
  }
}
