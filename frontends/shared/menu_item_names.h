#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace frontends {

// A menu item of the results screen as a lesson names it: `{item stressed-volume}` types "1"
// and Enter. `alias` is the item's column in the results table where it has one ("C_SV"), which
// a lesson may write as well.
struct MenuItemName {
  int number;
  std::string_view name;
  std::string_view alias;
  std::string_view meaning;
};

// Every item of the menu, in the menu's order of numbers.
std::span<const MenuItemName> MenuItemNames();
// The number of the item NAME (a name or an alias), or nothing when the menu has none by that name.
std::optional<int> MenuItemNumber(std::string_view name);
// The name a saved session writes for item NUMBER, or nothing for a number that is no item.
std::optional<std::string_view> MenuItemNameOf(int number);

// What a lesson file may hold, with every item name: the text of --lesson-syntax.
std::string LessonSyntax();

}  // namespace frontends
