#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

// One list syntax for every choice of quantities (the live chart's and the figure's): names
// apart by ",", panels by "/". Without a "/" the quantities named are put in panels of their
// kind, in the order each kind was first named; with one, the panels are as written. A name
// given twice counts once. `named` gives a name's quantity (nothing when it is not taken),
// `kindOf` a quantity's kind, `refusal` the line that refuses a name.
template <typename Quantity, typename Named, typename KindOf, typename Refusal>
std::optional<std::vector<std::vector<Quantity>>> ParseNameList(std::string_view text, Named named, KindOf kindOf,
                                                                Refusal refusal, std::string& error) {
  const auto split = [](std::string_view list, char at) {
    std::vector<std::string_view> out;
    for (;;) {
      const std::size_t cut = list.find(at);
      out.push_back(list.substr(0, cut));
      if (cut == std::string_view::npos) return out;
      list.remove_prefix(cut + 1);
    }
  };
  std::vector<std::vector<Quantity>> panels;
  std::vector<Quantity> seen;
  for (std::string_view group : split(text, '/')) {
    std::vector<Quantity> panel;
    for (std::string_view name : split(group, ',')) {
      const std::optional<Quantity> q = named(name);
      if (!q) {
        error = refusal(name);
        return std::nullopt;
      }
      if (std::find(seen.begin(), seen.end(), *q) != seen.end()) continue;
      seen.push_back(*q);
      panel.push_back(*q);
    }
    if (!panel.empty()) panels.push_back(std::move(panel));
  }
  if (text.find('/') != std::string_view::npos) return panels;
  std::vector<std::vector<Quantity>> byKind;
  std::vector<decltype(kindOf(seen.front()))> kinds;
  for (Quantity q : seen) {
    const auto at = std::find(kinds.begin(), kinds.end(), kindOf(q));
    if (at == kinds.end()) {
      kinds.push_back(kindOf(q));
      byKind.push_back({q});
    } else {
      byKind[static_cast<std::size_t>(at - kinds.begin())].push_back(q);
    }
  }
  return byKind;
}

}  // namespace chart
