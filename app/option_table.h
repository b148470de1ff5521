#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"

namespace app {

// The kinds of run a command line can ask for; an option names those that take it.
namespace runs {
inline constexpr unsigned Window = 1u << 0;
inline constexpr unsigned Terminal = 1u << 1;
inline constexpr unsigned Headless = 1u << 2;
inline constexpr unsigned PlotRecord = 1u << 3;  // a figure of a record, nothing run
inline constexpr unsigned PlotSteady = 1u << 4;  // a figure of results tables, nothing run
inline constexpr unsigned Figure = PlotRecord | PlotSteady;  // the runs that only draw
inline constexpr unsigned Shown = Window | Terminal;  // a run a person watches
inline constexpr unsigned Any = Shown | Headless;
}  // namespace runs

// Stores one value of an option in the options; false, with `error` set, when the value is
// not one the option takes. A flag's store is called with an empty value.
using StoreOption = std::function<bool(Options& options, const std::string& value, std::string& error)>;

// One option of the command line: everything the parser, --help and the synopsis know of it.
struct OptionSpec {
  std::string_view name{};  // "--speed"
  std::string_view alias{};  // another spelling ("-h"), or empty
  std::string_view value{};  // what its value is called in the help ("N"); empty for a flag
  std::vector<std::string_view> choices{};  // the only values it takes, when there are such
  std::string_view help{};  // its description in --help, wrapped there
  unsigned takenBy = 0;  // the runs that take it (runs::...)
  unsigned chooses = 0;  // the run it asks for: --headless a headless run
  unsigned neededBy = 0;  // the runs that cannot go without it
  StoreOption store{};
  bool tells = false;  // --help, --version: the program tells and ends, whatever else is given
  bool repeats = false;  // may be given again, for more values (stored one by one)
};

// Every option, in the order that --help and the synopsis show them.
const std::vector<OptionSpec>& OptionTable();

}  // namespace app
