#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "frontends/terminal/cell_frame.h"
#include "frontends/terminal/colour_depth.h"

struct ChafaCanvas;  // chafa's, declared in <chafa.h>

namespace frontends::terminal {

// The characters that a terminal's font is sure to have for drawing: blocks, halves and
// quadrants (every font of a terminal emulator); the blank, the full block and the four halves
// (the Linux console's fonts, the PC's own character set); or plain ASCII (a terminal without
// colours, which draws in the shapes of letters).
enum class SymbolSet { Blocks, Halves, Ascii };

// The symbols to use where nothing better is known of the terminal's font.
SymbolSet SymbolsFor(ColourDepth depth);

// Chafa's choice of one terminal cell (a symbol of the set and two colours) for the pixels of
// that cell, remembered by a key of those pixels: the picture has only a few hundred distinct
// cells, and chafa is asked for each of them once. Chafa's colours (the average of the pixels a
// colour stands for, so that a thin line still shows as a tint) are taken to the nearest of the
// screen's colours and, at full depth, their mixes in quarters: a few dozen colours, so that
// neighbouring cells share their colour sequences, and at sixteen or eight colours no colour
// that the screen does not have. Without colours the picture's ground is the terminal's
// background and everything drawn on it its foreground.
class SymbolCells {
 public:
  SymbolCells(ColourDepth depth, SymbolSet symbols);
  ~SymbolCells();
  SymbolCells(const SymbolCells&) = delete;
  SymbolCells& operator=(const SymbolCells&) = delete;

  // The cell already chosen for the pixels that `key` names (uniquely among the keys given since
  // the last `forget`), or nothing.
  const Cell* find(std::uint64_t key) const {
    const auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
  }
  // Chafa's cell for `width` x `height` pixels (0xRRGGBB, row-major), remembered by `key`.
  Cell add(std::uint64_t key, const std::uint32_t* rgb, int width, int height);
  // The keys' meaning changes (other colours, another mode): chafa is asked afresh. `screen`
  // holds the colours the screen's pixels take (0xRRGGBB).
  void forget(const std::array<std::uint32_t, 4>& screen);
  std::size_t size() const { return cache_.size(); }

 private:
  ColourDepth depth_;
  ChafaCanvas* canvas_ = nullptr;
  std::unordered_map<std::uint64_t, Cell> cache_;
  std::vector<std::uint32_t> tints_;  // the screen's colours and, at full depth, their mixes
  std::array<std::uint32_t, 4> screen_{};
};

}  // namespace frontends::terminal
