/*
 * Turns the pixels of one terminal cell into a character and two colours by drawing them on a
 * chafa canvas of a single cell. The canvas is made once and drawn over for each new cell, and the
 * result goes into a cache under the caller's key. `forget` empties that cache and sets the
 * colours that `add` works with, so it has to run before the first `add` and whenever the screen's
 * colours change. At 256 colours a cell holds chafa's palette indexes; at the other colour depths
 * its colours are snapped to the tints.
 */
#include "frontends/terminal/symbol_cells.h"

#include <chafa.h>

#include <algorithm>
#include <vector>

namespace frontends::terminal {

namespace {

ChafaCanvasMode CanvasMode(ColourDepth depth) {
  switch (depth) {
    // The 240 leave out the palette's first sixteen entries, which differ from terminal to
    // terminal.
    case ColourDepth::Colours256: return CHAFA_CANVAS_MODE_INDEXED_240;
    case ColourDepth::None: return CHAFA_CANVAS_MODE_FGBG;
    default: return CHAFA_CANVAS_MODE_TRUECOLOR;  // rounded to the screen's colours after
  }
}

ChafaSymbolTags Tags(SymbolSet symbols) {
  switch (symbols) {
    case SymbolSet::Blocks:
      return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_HALF |
                                          CHAFA_SYMBOL_TAG_QUAD);
    case SymbolSet::Halves:
      return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_HALF);
    case SymbolSet::Ascii: return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_ASCII);
  }
  return CHAFA_SYMBOL_TAG_SPACE;
}

// Moves each channel `quarters` fourths of the way from `a` to `b`, rounded to nearest: 0x00 to
// 0xFF gives 0x40 at one quarter, (255 + 2) / 4, and 0xBF at three.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int quarters) {
  std::uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const int ca = static_cast<int>(a >> shift & 0xFF), cb = static_cast<int>(b >> shift & 0xFF);
    out |= static_cast<std::uint32_t>((ca * (4 - quarters) + cb * quarters + 2) / 4) << shift;
  }
  return out;
}

// Squared distance over the three channels; the root is not needed, as only the order of distances
// counts.
int Distance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift : {16, 8, 0}) {
    const int e = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    d += e * e;
  }
  return d;
}

}  // namespace

SymbolSet SymbolsFor(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Colours8: return SymbolSet::Halves;
    case ColourDepth::None: return SymbolSet::Ascii;
    default: return SymbolSet::Blocks;
  }
}

void SymbolCells::forget(const std::array<std::uint32_t, 4>& screen) {
  cache_.clear();
  tints_.clear();
  screen_ = screen;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    tints_.push_back(screen[i]);
    // At full depth the four colours and three mixes for each of their six pairs make 22 tints; at
    // lower depths the four stand alone.
    if (depth_ != ColourDepth::Full) continue;
    for (std::size_t j = i + 1; j < screen.size(); ++j) {
      for (int q = 1; q <= 3; ++q) tints_.push_back(Mix(screen[i], screen[j], q));
    }
  }
}

SymbolCells::SymbolCells(ColourDepth depth, SymbolSet set) : depth_(depth) {
  // One cell at a time is far too little work to share out among threads.
  chafa_set_n_threads(1);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(symbols, Tags(set));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  // One cell, so whatever size of pixel block `add` draws is fitted to a single character.
  chafa_canvas_config_set_geometry(config, 1, 1);
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_canvas_config_set_canvas_mode(config, CanvasMode(depth));
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  // Chafa's preprocessing would alter the pixels' colours before the symbol is chosen.
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  // The most thorough search; the cache keeps its cost to once for each key.
  chafa_canvas_config_set_work_factor(config, 1.0f);
  canvas_ = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(symbols);
}

SymbolCells::~SymbolCells() { chafa_canvas_unref(canvas_); }

Cell SymbolCells::add(std::uint64_t key, const std::uint32_t* rgb, int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(4 * width * height));
  for (std::size_t i = 0; i < static_cast<std::size_t>(width * height); ++i) {
    // Without colours: the ground dark, the drawing light.
    const std::uint32_t p = depth_ != ColourDepth::None ? rgb[i] : rgb[i] == screen_[0] ? 0x000000 : 0xFFFFFF;
    rgba[4 * i] = static_cast<std::uint8_t>(p >> 16);
    rgba[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
    rgba[4 * i + 2] = static_cast<std::uint8_t>(p);
    rgba[4 * i + 3] = 0xFF;
  }
  chafa_canvas_draw_all_pixels(canvas_, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height, 4 * width);
  Cell c;
  c.ch = static_cast<char32_t>(chafa_canvas_get_char_at(canvas_, 0, 0));
  gint fg = 0, bg = 0;
  if (depth_ == ColourDepth::Colours256) {
    chafa_canvas_get_raw_colors_at(canvas_, 0, 0, &fg, &bg);
  } else {
    chafa_canvas_get_colors_at(canvas_, 0, 0, &fg, &bg);
  }
  // Chafa reports a transparent colour as a negative number, which the unsigned field would turn
  // into a huge value.
  c.fg = static_cast<std::uint32_t>(fg < 0 ? 0 : fg);
  c.bg = static_cast<std::uint32_t>(bg < 0 ? 0 : bg);
  if (depth_ == ColourDepth::None) {
    c.fg = c.bg = 0;
  } else if (depth_ != ColourDepth::Colours256 && !tints_.empty()) {
    // The nearest tint is found first and only then reduced to the terminal's depth. With no tints
    // yet, before any `forget`, chafa's colours stay as they are.
    for (std::uint32_t* colour : {&c.fg, &c.bg}) {
      *colour = TerminalColour(*std::min_element(tints_.begin(), tints_.end(),
                                                 [&](std::uint32_t x, std::uint32_t y) {
                                                   return Distance(x, *colour) < Distance(y, *colour);
                                                 }),
                               depth_);
    }
  }
  // A key already present keeps its old cell here, though the new one is returned; callers ask
  // `find` first.
  cache_.emplace(key, c);
  return c;
}

}  // namespace frontends::terminal
