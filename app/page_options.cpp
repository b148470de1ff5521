#include "app/page_options.h"

#include <algorithm>
#include <string_view>

#include "app/option_table.h"

namespace app {

namespace {

constexpr std::string_view PageOptionNames[] = {"--keys", "--keys-file", "--save-keys", "--record", "--speed"};

const OptionSpec* PageOption(std::string_view name) {
  if (std::find(std::begin(PageOptionNames), std::end(PageOptionNames), name) == std::end(PageOptionNames)) {
    return nullptr;
  }
  for (const OptionSpec& entry : OptionTable()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace

std::optional<Options> ParsePageOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  std::vector<const OptionSpec*> seen;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const OptionSpec* entry = PageOption(args[i]);
    if (!entry) {
      error = "unknown option '" + args[i] + "'";
      return std::nullopt;
    }
    const std::string name(entry->name);
    if (i + 1 == args.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    if (std::find(seen.begin(), seen.end(), entry) != seen.end()) {
      error = name + " is given more than once; it takes one value";
      return std::nullopt;
    }
    seen.push_back(entry);
    std::string complaint;
    if (!entry->store(o, args[i + 1], complaint)) {
      error = name + " " + complaint;
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace app
