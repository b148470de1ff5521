#include "frontends/terminal/colour_depth.h"

#include "frontends/terminal/cell_frame.h"

#include <array>
#include <utility>

namespace frontends::terminal {

namespace {

int Red(std::uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }
int Green(std::uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
int Blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

int Distance(std::uint32_t a, std::uint32_t b) {
  const int r = Red(a) - Red(b), g = Green(a) - Green(b), bl = Blue(a) - Blue(b);
  return r * r + g * g + bl * bl;
}

// Takes indices from 16 up only, as a lower one would reach outside Levels. Index 208 gives i =
// 192, so levels 5, 2 and 0: 0xFF8700.
std::uint32_t Palette256(int index) {
  if (index >= 232) {
    const auto level = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return level << 16 | level << 8 | level;
  }
  static constexpr std::array<std::uint32_t, 6> Levels = {0, 95, 135, 175, 215, 255};
  const int i = index - 16;
  return Levels[static_cast<std::size_t>(i / 36)] << 16 | Levels[static_cast<std::size_t>(i / 6 % 6)] << 8 |
         Levels[static_cast<std::size_t>(i % 6)];
}

// The sixteen colours of the PC adapter in the PC's order; the ANSI order swaps red and blue.
constexpr std::array<std::uint32_t, 16> PcColours = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

std::uint32_t Nearest(std::uint32_t rgb, int first, int last, std::uint32_t (*colour)(int)) {
  int best = first;
  int bestDistance = Distance(rgb, colour(first));
  for (int i = first + 1; i <= last; ++i) {
    const int d = Distance(rgb, colour(i));
    // Strictly less, so of equally near entries the lowest index wins.
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return static_cast<std::uint32_t>(best);
}

}  // namespace

std::uint32_t TerminalColour(std::uint32_t rgb, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Full: return rgb & 0xFFFFFF;
    case ColourDepth::Colours256: return Nearest(rgb, 16, 255, Palette256);
    case ColourDepth::Colours16:
    case ColourDepth::Colours8: {
      const auto pc =
          static_cast<int>(Nearest(rgb, 0, 15, [](int i) { return PcColours[static_cast<std::size_t>(i)]; }));
      // Blue (bit 0) and red (bit 2) trade places, green and brightness stay: PC 12, bright red,
      // becomes 8 | 1 = 9.
      return static_cast<std::uint32_t>((pc & 8) | (pc & 2) | (pc & 1) << 2 | (pc & 4) >> 2);
    }
    case ColourDepth::None: return 0;
  }
  return 0;
}

std::uint32_t ShownColour(std::uint32_t rgb, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Colours256: return Palette256(static_cast<int>(TerminalColour(rgb, depth)));
    case ColourDepth::Colours16:
    case ColourDepth::Colours8: {
      const std::uint32_t ansi = TerminalColour(rgb, depth);
      // Back from the ANSI order to the PC's, whose colours most terminals show by default.
      const std::uint32_t pc = (ansi & 8) | (ansi & 2) | (ansi & 1) << 2 | (ansi & 4) >> 2;
      return PcColours[pc];
    }
    default: return rgb & 0xFFFFFF;
  }
}

Cell OnEightBackgrounds(const Cell& cell, bool asciiOnly) {
  constexpr char32_t Full = U'\u2588', Upper = U'\u2580', Lower = U'\u2584', Left = U'\u258C', Right = U'\u2590';
  if (cell.bg < 8) return cell;
  // A full block keeps the dark colour of its hue behind it, where a font's gaps between the
  // rows show through.
  if (cell.ch == U' ' && !asciiOnly) return Cell{Full, cell.bg, cell.bg & 7};
  if (cell.ch == Full) return Cell{Full, cell.fg, cell.fg & 7};
  if (cell.fg < 8) {
    for (const auto& [a, b] : {std::pair{Upper, Lower}, std::pair{Left, Right}}) {
      if (cell.ch == a || cell.ch == b) return Cell{cell.ch == a ? b : a, cell.bg, cell.fg};
    }
  }
  return Cell{cell.ch, cell.fg, cell.bg & 7};
}

}  // namespace frontends::terminal
