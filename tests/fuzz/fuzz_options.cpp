// The command line: any arguments are either refused with a message of one line, or accepted;
// and what is accepted means the same when every option's value is joined to it by "=".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/option_table.h"
#include "app/options.h"

namespace {

bool TakesValue(const std::string& arg) {
  for (const app::OptionSpec& entry : app::OptionTable()) {
    if (entry.name == arg) return !entry.value.empty();
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The arguments, as a shell hands them over: separated by NUL bytes.
  std::vector<std::string> args;
  if (size > 0) args.emplace_back();
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  if (args.size() > 64) return 0;

  std::string error;
  const auto options = app::ParseOptions(args, error);
  if (!options) {
    if (error.empty()) std::abort();
    for (const char c : error) {
      if (static_cast<unsigned char>(c) < 0x20) std::abort();
    }
    return 0;
  }
  if (!error.empty()) std::abort();

  std::vector<std::string> joined;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      joined.insert(joined.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    if (TakesValue(args[i]) && i + 1 < args.size()) {
      joined.push_back(args[i] + "=" + args[i + 1]);
      ++i;
    } else {
      joined.push_back(args[i]);
    }
  }
  const auto again = app::ParseOptions(joined, error);
  if (!again || !(*again == *options)) std::abort();
  return 0;
}
