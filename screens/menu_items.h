#pragma once
#include <array>
#include <string_view>

#include "core/model_state.h"

namespace screens {

// One of the menu items 1 to 16: a row of the parameter table (rows 7 to 22), with the value it
// shows and edits, the reflex factor shown beside it, and the question asked when it is chosen.
struct ParameterItem {
  std::string_view label;  // columns 1 to 22 of its row
  std::string_view prompt;
  core::Real& (*value)(core::Model& m);
  int factor;  // index into the ReflexFactors
};

// One of the menu items 17 to 25: a receptor pressure of the open loop, shown from column 59 of
// the parameter rows 8 to 16.
struct ReceptorItem {
  std::string_view label;  // columns 59 to 69
  std::string_view prompt;
  int row;  // receptor row of the ReceptorInputs (row 7 has no item)
};

// The numbers of the menu's items; 27 is none.
namespace item {
inline constexpr int Calculate = 0;
inline constexpr int FirstParameter = 1, LastParameter = 16;
inline constexpr int FirstReceptor = 17, LastReceptor = 25;
inline constexpr int Loop = 26;
inline constexpr int Continuous = 28;
inline constexpr int Display = 29;
inline constexpr int ReflexTable = 30;
}  // namespace item

// Items 1 to 16, in the order of their rows.
extern const std::array<ParameterItem, item::LastParameter - item::FirstParameter + 1> ParameterItems;
// Items 17 to 25, in the order of their rows.
extern const std::array<ReceptorItem, item::LastReceptor - item::FirstReceptor + 1> ReceptorItems;

}  // namespace screens
