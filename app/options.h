#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class FrontEndChoice { Automatic, Window, Terminal, Headless };

struct Options {
  FrontEndChoice frontEnd = FrontEndChoice::Automatic;
  std::optional<std::string> keys;
  std::optional<std::string> keysFile;  // a key-script file, played before --keys
  std::optional<std::string> screenFile;
  std::optional<std::string> pngFile;
  std::optional<std::string> recordFile;
  std::optional<std::string> plotFile;        // a figure of the session, at the end
  std::optional<std::string> plotRecordFile;  // plot this run record instead of running
  std::optional<std::string> resultsFile;     // one CSV row per results screen, appended
  std::optional<std::string> plotFormat;      // png, svg or pdf, where --plot's name gives none
  std::optional<std::string> plotRuns;        // the runs the figure shows ("2-4")
  bool plotStartUp = false;                   // the figure keeps the start-up run
  bool plotOverlay = false;                   // the figure overlays its runs
  std::vector<std::string> plotSteadyFiles;   // steady states of these results tables, nothing run
  std::optional<std::uint64_t> maxSteps;
  std::optional<unsigned> speed;  // steps per second at the run's key poll; 0: no limit
  std::optional<std::string> colours;  // the terminal's colours: "full", "256" or "16"; none: detected
  std::optional<std::string> pixels;   // the terminal's pixels: "auto", "off", "sixel" or "kitty"
  bool quiet = false;                  // the terminal rings no bell for the tune
  bool help = false;
  bool version = false;
};

// Parses the command line (without the program name). On a fault returns nothing and sets
// `error` to a one-line message naming it.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const Usage;

}  // namespace app
