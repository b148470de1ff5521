#include "frontends/terminal/symbol_cells.h"

#include <chafa.h>

#include <vector>

namespace frontends::terminal {

namespace {

ChafaCanvasMode CanvasMode(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Full: return CHAFA_CANVAS_MODE_TRUECOLOR;
    case ColourDepth::Colours256: return CHAFA_CANVAS_MODE_INDEXED_240;
    case ColourDepth::Colours16: return CHAFA_CANVAS_MODE_INDEXED_16;
  }
  return CHAFA_CANVAS_MODE_TRUECOLOR;
}

}  // namespace

SymbolCells::SymbolCells(ColourDepth depth) : depth_(depth) {
  // One cell at a time is far too little work to share out among threads.
  chafa_set_n_threads(1);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  // Blocks, halves and quadrants are in every terminal font and one column wide everywhere.
  chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                                                     CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, 1, 1);
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_canvas_config_set_canvas_mode(config, CanvasMode(depth));
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  // The median keeps a cell's colours among the screen's own few wherever most of its pixels
  // have them, which looks crisper than the average and lets neighbouring cells share their
  // colour sequences.
  chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_work_factor(config, 1.0f);
  canvas_ = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(symbols);
}

SymbolCells::~SymbolCells() { chafa_canvas_unref(canvas_); }

Cell SymbolCells::cell(std::uint64_t key, const std::uint32_t* rgb, int width, int height) {
  if (const auto it = cache_.find(key); it != cache_.end()) return it->second;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(4 * width * height));
  for (std::size_t i = 0; i < static_cast<std::size_t>(width * height); ++i) {
    rgba[4 * i] = static_cast<std::uint8_t>(rgb[i] >> 16);
    rgba[4 * i + 1] = static_cast<std::uint8_t>(rgb[i] >> 8);
    rgba[4 * i + 2] = static_cast<std::uint8_t>(rgb[i]);
    rgba[4 * i + 3] = 0xFF;
  }
  chafa_canvas_draw_all_pixels(canvas_, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height, 4 * width);
  Cell c;
  c.ch = static_cast<char32_t>(chafa_canvas_get_char_at(canvas_, 0, 0));
  gint fg = 0, bg = 0;
  if (depth_ == ColourDepth::Full) {
    chafa_canvas_get_colors_at(canvas_, 0, 0, &fg, &bg);
  } else {
    chafa_canvas_get_raw_colors_at(canvas_, 0, 0, &fg, &bg);
  }
  c.fg = static_cast<std::uint32_t>(fg < 0 ? 0 : fg);
  c.bg = static_cast<std::uint32_t>(bg < 0 ? 0 : bg);
  cache_.emplace(key, c);
  return c;
}

}  // namespace frontends::terminal
