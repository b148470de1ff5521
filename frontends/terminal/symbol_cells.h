#pragma once
#include <cstdint>
#include <unordered_map>

#include "frontends/terminal/cell_frame.h"
#include "frontends/terminal/colour_depth.h"

struct ChafaCanvas;  // chafa's, declared in <chafa.h>

namespace frontends::terminal {

// Chafa's choice of one terminal cell (a block, half-block or quadrant symbol and two colours)
// for the pixels of that cell, remembered by a key of those pixels: the picture has only a few
// hundred distinct cells, and chafa is asked for each of them once.
class SymbolCells {
 public:
  explicit SymbolCells(ColourDepth depth);
  ~SymbolCells();
  SymbolCells(const SymbolCells&) = delete;
  SymbolCells& operator=(const SymbolCells&) = delete;

  // The cell for `width` x `height` pixels (0xRRGGBB, row-major) that `key` names uniquely
  // among the keys given since the last `forget`.
  Cell cell(std::uint64_t key, const std::uint32_t* rgb, int width, int height);
  // The keys' meaning changes (other colours, another mode): chafa is asked afresh.
  void forget() { cache_.clear(); }
  std::size_t size() const { return cache_.size(); }

 private:
  ColourDepth depth_;
  ChafaCanvas* canvas_ = nullptr;
  std::unordered_map<std::uint64_t, Cell> cache_;
};

}  // namespace frontends::terminal
