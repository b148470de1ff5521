#include "frontends/shared/menu_item_names.h"

#include <array>
#include <cstdio>

namespace frontends {

namespace {

constexpr std::array<MenuItemName, 30> Items = {{
    {0, "calculate", "", "start the next run"},
    {1, "stressed-volume", "VS", "the stressed volume, ml/kg"},
    {2, "right-slope", "right_slope", "slope of the right Starling curve"},
    {3, "right-intercept", "right_intercept", "intercept of the right Starling curve"},
    {4, "right-max", "right_max", "maximum right cardiac output"},
    {5, "left-slope", "left_slope", "slope of the left Starling curve"},
    {6, "left-intercept", "left_intercept", "intercept of the left Starling curve"},
    {7, "left-max", "left_max", "maximum left cardiac output"},
    {8, "compliance-pa", "C_PA", "compliance of the pulmonary artery"},
    {9, "compliance-pv", "C_PV", "compliance of the pulmonary vein"},
    {10, "compliance-sa", "C_SA", "compliance of the systemic arteries"},
    {11, "compliance-sv", "C_SV", "compliance of the systemic veins"},
    {12, "resistance-sa", "R_SA", "resistance of the systemic arterioles"},
    {13, "resistance-pa", "R_PA", "resistance of the pulmonary arterioles"},
    {14, "resistance-sv", "R_SV", "resistance of the systemic veins"},
    {15, "unstressed-volume", "VU", "the unstressed volume (enters no equation)"},
    {16, "heart-rate", "HR", "heart rate (enters no equation)"},
    {17, "right-carotid-sinus-pressure", "", "open-loop input RCSP, mmHg"},
    {18, "left-carotid-sinus-pressure", "", "open-loop input LCSP, mmHg"},
    {19, "carotid-sinus-pressure", "", "open-loop input CSP (both sinuses), mmHg"},
    {20, "aortic-arch-pressure", "", "open-loop input AAP, mmHg"},
    {21, "right-atrial-pressure", "", "open-loop input RAP, mmHg"},
    {22, "left-atrial-pressure", "", "open-loop input LAP, mmHg"},
    {23, "pulmonary-artery-pressure", "", "open-loop input PAP, mmHg"},
    {24, "right-ventricular-pressure", "", "open-loop input RVP, mmHg"},
    {25, "left-ventricular-pressure", "", "open-loop input LVP, mmHg"},
    {26, "loop", "reflex_loop", "the reflex loop, one step OFF -> OPEN -> CLOSED"},
    {28, "continuous", "", "continuous mode Y <-> N"},
    {29, "display", "", "the next run's display, picture <-> numbers"},
    {30, "reflex-table", "", "the reflex table editor"},
}};

}  // namespace

std::span<const MenuItemName> MenuItemNames() { return Items; }

std::optional<int> MenuItemNumber(std::string_view name) {
  for (const MenuItemName& item : MenuItemNames()) {
    if (item.name == name || (!item.alias.empty() && item.alias == name)) return item.number;
  }
  return std::nullopt;
}

std::optional<std::string_view> MenuItemNameOf(int number) {
  for (const MenuItemName& item : MenuItemNames()) {
    if (item.number == number) return item.name;
  }
  return std::nullopt;
}

std::string LessonSyntax() {
  std::string text =
      "A lesson file (--keys-file, --lesson) is the keys the program is given, with comments:\n"
      "  a b 1 -2.5      characters are typed as they stand; line ends and the blanks that\n"
      "                  begin or end a line are layout, not keys\n"
      "  # words         a comment to the end of the line; the file's first comment line is\n"
      "                  the lesson's title\n"
      "  #: words        a caption: shown to the class from this point of the script until the\n"
      "                  next caption (consecutive caption lines make one caption; an empty one\n"
      "                  clears it); a plain comment to an older program\n"
      "  {pause}         waits for a person (any key, a tap, the page's \"go on\") before the\n"
      "                  lesson goes on; a run keeps running meanwhile; headless and --speed 0\n"
      "                  play through it\n"
      "  {item NAME}     chooses the menu item NAME at the results screen: its number and\n"
      "                  Enter ({item stressed-volume}8{enter} sets the stressed volume to 8)\n"
      "  {enter} {esc} {backspace} {tab} {space} {hash} {{   keys by name; {up} {down} {left}\n"
      "                  {right} {home} {end} {page-up} {page-down} {insert} {delete} {f1}..{f10}\n"
      "                  {ctrl-c} {ctrl-break}; {key CODE SCAN} any key\n"
      "  {idle N}        the next N polls of a run find no key (the run goes on N steps)\n"
      "  {wait}          keeps the keys after it from the run's polls until the program asks\n"
      "\n"
      "The menu items by name (the second name is the results table's column):\n";
  for (const MenuItemName& item : MenuItemNames()) {
    char line[160];
    std::snprintf(line, sizeof line, "  %2d  %-30s %-16s %s\n", item.number, std::string(item.name).c_str(),
                  std::string(item.alias).c_str(), std::string(item.meaning).c_str());
    text += line;
  }
  return text;
}

}  // namespace frontends
