#include "chart/chart_style.h"

#include <array>

namespace chart {

Rgb RgbOf(Colour c) {
  constexpr std::array<Rgb, ColourCount> Palette = {{{255, 255, 255},
                                                     {34, 34, 34},
                                                     {217, 217, 217},
                                                     {120, 120, 120},
                                                     {213, 94, 0},
                                                     {0, 114, 178},
                                                     {86, 180, 233},
                                                     {0, 158, 115},
                                                     {204, 121, 167},
                                                     {230, 159, 0}}};
  return Palette[static_cast<std::size_t>(c)];
}

LineStyle StyleOf(Column c) {
  switch (c) {
    case Column::SAP: return {Colour::Vermillion, Dash::Solid};
    case Column::PAP: return {Colour::Blue, Dash::Solid};
    case Column::RAP: return {Colour::Purple, Dash::Solid};
    case Column::SVP: return {Colour::BluishGreen, Dash::Long};
    case Column::PVP: return {Colour::SkyBlue, Dash::DashDot};
    case Column::RF: return {Colour::Blue, Dash::Solid};
    case Column::LF: return {Colour::Vermillion, Dash::Long};
    case Column::VSA: return {Colour::Vermillion, Dash::Solid};
    case Column::VSV: return {Colour::BluishGreen, Dash::Solid};
    case Column::VPA: return {Colour::Blue, Dash::Solid};
    case Column::VPV: return {Colour::SkyBlue, Dash::Long};
    case Column::VPUL: return {Colour::Orange, Dash::Dotted};
    case Column::VSYS: return {Colour::Purple, Dash::Dotted};
    case Column::VS: return {Colour::Ink, Dash::DashDot};
  }
  return {Colour::Ink, Dash::Solid};
}

}  // namespace chart
