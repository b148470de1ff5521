#pragma once

#include <cstdint>

namespace frontends::window {

// The program's icon for the window's title bar and task switcher: WindowIconSize pixels
// square, RGBA with 8 bits a channel, row-major. Drawn at build time by the icon tool, as the
// desktop's icons are.
inline constexpr int WindowIconSize = 48;
extern const std::uint8_t WindowIconRgba[WindowIconSize * WindowIconSize * 4];

}  // namespace frontends::window
