#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class FrontEndChoice { Automatic, Window, Terminal, Headless };
enum class ColourChoice { Full, Colours256, Colours16 };  // --colors
enum class PixelChoice { Auto, Off, Sixel, Kitty };  // --pixels

// The steps a headless run shows at most unless --max-steps says otherwise: without a limit a
// run in continuous mode would never end. The help and the manual page take it from here.
inline constexpr std::uint64_t HeadlessStepLimit = 1000000;

// What the command line asks for. Every option is described once, in the table of
// `app/option_table.cpp`; a field here is where its value lands.
struct Options {
  FrontEndChoice frontEnd = FrontEndChoice::Automatic;
  std::optional<std::string> keys;
  std::optional<std::string> keysFile;  // a key-script file, played before --keys
  std::optional<std::string> lesson;  // a shipped lesson by name (its file becomes keysFile)
  std::optional<std::string> saveKeysFile;  // the session's keys, written as a key script
  std::optional<std::string> picture;  // the background picture's file, in place of the program's
  std::optional<std::string> screenFile;
  std::optional<std::string> pngFile;
  std::optional<std::string> recordFile;
  std::optional<std::string> plotFile;  // a figure of the session, at the end
  std::optional<std::string> plotRecordFile;  // plot this run record instead of running
  std::optional<std::string> resultsFile;  // one CSV row per results screen, appended
  std::optional<std::string> plotFormat;  // png, svg or pdf, where --plot's name gives none
  std::optional<std::string> plotVars;  // the figure's quantities, as the record names them
  std::optional<std::string> plotRuns;  // the runs the figure shows ("2-4")
  std::optional<std::string> plotTime;  // the stretch of the figure's time it shows ("0.5-1.2")
  bool plotStartUp = false;  // the figure keeps the start-up run
  bool plotOverlay = false;  // the figure overlays its runs
  std::vector<std::string> plotSteadyFiles;  // steady states of these results tables, nothing run
  std::optional<std::uint64_t> maxSteps;
  std::optional<unsigned> speed;  // steps per second at the run's key poll; 0: no limit
  std::optional<std::string> chart;  // the live chart's quantities, as the record names them
  std::optional<ColourChoice> colours;  // the terminal's colours; none: as detected
  std::optional<PixelChoice> pixels;  // the terminal's pixels; none: where it has them
  bool quiet = false;  // no sound: the terminal rings no bell, the window starts muted
  bool help = false;
  bool version = false;
  bool lessonSyntax = false;  // tell what a lesson file may hold

  bool operator==(const Options&) const = default;
};

// Parses the command line (without the program name): `--name VALUE`, `--name=VALUE`, and `--`
// to end the options. Refuses an unknown option, a missing or malformed value, an option given
// twice that takes one value, two front-ends, and an option that the run asked for does not
// take. On a fault returns nothing and sets `error` to a one-line message naming it.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// One way of calling the program, as the synopsis shows it: `circulus --headless [--keys TEXT]`.
struct SynopsisWord {
  std::string option;  // "--keys"
  std::string value;  // "TEXT", "full|256|16"; empty for a flag
  bool optional = true;
};
struct SynopsisForm {
  std::vector<SynopsisWord> words;
  bool alternatives = false;  // one of the words, not all of them (--help | --version)
};

// The ways of calling the program, from the option table: one for each kind of run, and the
// one that only tells (--help, --version). For the manual page as for --help.
std::vector<SynopsisForm> Synopsis();

// The synopsis as --help begins: "usage: circulus ...", wrapped within 80 columns.
std::string SynopsisText();

// What --help prints: the synopsis, then every option with its description.
std::string HelpText();

}  // namespace app
