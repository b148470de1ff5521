#include "app/option_table.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_choice.h"

#ifdef CIRCULUS_WITH_PLOT
#include "outputs/plot/session_plot.h"
#endif

namespace app {

namespace {

// Must not refuse: the parser ignores what a flag's store returns and the error it sets. A flag
// given twice merely sets the field again, since the repeat check is reached only by options with
// a value.
StoreOption Flag(bool Options::*field) {
  // Captured by value, as in the other factories: the closure lives on in the static table after
  // this parameter is gone.
  return [field](Options& o, const std::string&, std::string&) {
    o.*field = true;
    return true;
  };
}

// Two front-ends given together overwrite each other here, in row order. ParseOptions then rejects
// the pair by the rows' `chooses`: `--headless --window` ends as "--window and --headless: choose
// one front-end". A front-end's row therefore needs both fields set to match.
StoreOption FrontEnd(FrontEndChoice choice) {
  return [choice](Options& o, const std::string&, std::string&) {
    o.frontEnd = choice;
    return true;
  };
}

// Takes any text, even empty: `--keys=` leaves a present but empty string, which differs from the
// option not being given. Rows with `choices` had their value checked before this is called.
StoreOption Text(std::optional<std::string> Options::*field) {
  return [field](Options& o, const std::string& value, std::string&) {
    o.*field = value;
    return true;
  };
}

const std::string MaxStepsHelp =
    "end after N steps have been shown (headless default " + std::to_string(HeadlessStepLimit) + ")";

// One of a few named values: the names are the row's choices, each stored as its value.
template <typename E>
using NamedChoices = std::vector<std::pair<std::string_view, E>>;

template <typename E>
std::vector<std::string_view> Names(const NamedChoices<E>& named) {
  std::vector<std::string_view> names;
  for (const auto& [name, value] : named) names.push_back(name);
  return names;
}

template <typename E>
StoreOption Choice(std::optional<E> Options::*field, NamedChoices<E> named) {
  return [field, named](Options& o, const std::string& value, std::string&) {
    for (const auto& [name, choice] : named) {
      if (name == value) o.*field = choice;
    }
    return true;  // the parser has taken only the row's choices
  };
}

const NamedChoices<ColourChoice> ColourNames = {{"full", ColourChoice::Full},
                                                {"256", ColourChoice::Colours256},
                                                {"16", ColourChoice::Colours16}};
const NamedChoices<PixelChoice> PixelNames = {{"auto", PixelChoice::Auto},
                                              {"off", PixelChoice::Off},
                                              {"sixel", PixelChoice::Sixel},
                                              {"kitty", PixelChoice::Kitty}};

// A count written in decimal digits only: no sign, no spaces, nothing after it.
template <typename T>
StoreOption WholeNumberOption(std::optional<T> Options::*field, std::string what) {
  return [field, what](Options& o, const std::string& value, std::string& error) {
    T n{};
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size()) {
      error = "needs " + what + ", not '" + value + "'";
      return false;
    }
    o.*field = n;
    return true;
  };
}

// A figure's file; whether its name gives the format (or --plot-format does) is checked once
// every option is read.
StoreOption FigureFile(std::optional<std::string> Options::*field) {
  // The row is in the table in both builds, so one without plotting answers with this reason
  // instead of "unknown option".
  return [field](Options& o, const std::string& value, std::string& error) {
#ifdef CIRCULUS_WITH_PLOT
    (void)error;
    o.*field = value;
    return true;
#else
    (void)o;
    (void)field;
    (void)value;
    error = "is not in this build: it draws no figures";  // the web page's
    return false;
#endif
  };
}

// Parses the list only to check it and keeps the text; PlotChoiceOf parses it again when the
// figure is drawn. That later parse falls back to the default runs without a word, so a bad list
// has to be told here. Without plotting the text is stored unchecked, but it shapes no figure, as
// --plot is refused in that build.
StoreOption RunChoice(std::optional<std::string> Options::*field) {
  return [field](Options& o, const std::string& value, std::string& error) {
#ifdef CIRCULUS_WITH_PLOT
    // Filled by the parse but not shown: every bad list gets the one message below, with examples.
    std::string why;
    if (!outputs::plot::ParseRunChoice(value, why)) {
      error = "takes run numbers and ranges such as 2-4, 2,4 or 3-, not '" + value + "'";
      return false;
    }
#else
    (void)error;
#endif
    o.*field = value;
    return true;
  };
}

StoreOption TimeStretchOption(std::optional<std::string> Options::*field) {
  return [field](Options& o, const std::string& value, std::string& error) {
#ifdef CIRCULUS_WITH_PLOT
    if (!outputs::plot::ParseTimeStretch(value, error)) return false;
#else
    (void)error;
#endif
    o.*field = value;
    return true;
  };
}

// A list of the record's columns, in panels, of those in `valid`.
StoreOption Panels(std::optional<std::string> Options::*field, std::span<const chart::Column> valid) {
  return [field, valid](Options& o, const std::string& value, std::string& error) {
    if (!chart::ParsePanelChoice(value, valid, error)) return false;
    o.*field = value;
    return true;
  };
}

#ifdef CIRCULUS_WITH_PLOT
StoreOption PlotVars(std::optional<std::string> Options::*field) {
  return [field](Options& o, const std::string& value, std::string& error) {
    if (!outputs::plot::ParsePlotVars(value, error)) return false;
    o.*field = value;
    return true;
  };
}
#endif

// The row must also set `repeats`, or the parser refuses a second value before calling this.
// `--plot-steady a.csv --plot-steady b.csv` calls it twice and leaves both names, in that order.
StoreOption OneMore(std::vector<std::string> Options::*field) {
  return [field](Options& o, const std::string& value, std::string&) {
    (o.*field).push_back(value);
    return true;
  };
}

}  // namespace

// To add an option: a field in `Options` for its value, and a row here. The row is all that the
// parser, --help and the synopsis need; the manual page (doc/circulus.1) describes it too.
// A table of data, one row an option, however many rows it has.
const std::vector<OptionSpec>& OptionTable() {  // NOLINT(readability-function-size)
  using namespace runs;
  static const std::vector<OptionSpec> table = {
      {.name = "--window",
       .help = "the simulator in a window (the default where a display exists)",
       .takenBy = Window,
       .chooses = Window,
       .store = FrontEnd(FrontEndChoice::Window)},
      {.name = "--terminal",
       .help = "the simulator in this terminal, 80 x 24 or more (the default without a display)",
       .takenBy = Terminal,
       .chooses = Terminal,
       .store = FrontEnd(FrontEndChoice::Terminal)},
      {.name = "--headless",
       .help = "no display: keys from --keys, the screen written at the end",
       .takenBy = Headless,
       .chooses = Headless,
       .store = FrontEnd(FrontEndChoice::Headless)},
      {.name = "--colors",
       .value = "C",
       .choices = Names(ColourNames),
       .help = "the terminal's colours: full, 256 or 16 (default: as detected)",
       .takenBy = Terminal,
       .store = Choice(&Options::colours, ColourNames)},
      {.name = "--pixels",
       .value = "P",
       .choices = Names(PixelNames),
       .help = "the picture as real pixels: auto (where the terminal has them), "
               "off (characters), sixel or kitty (default auto)",
       .takenBy = Terminal,
       .store = Choice(&Options::pixels, PixelNames)},
      {.name = "--quiet",
       .help = "no sound: no terminal bell for the tune, and the window starts with its sound off",
       .takenBy = Shown,
       .store = Flag(&Options::quiet)},
      {.name = "--speed",
       .value = "N",
       .help = "steps per second while a run is shown (default 20; 0: no limit)",
       .takenBy = Shown,
       .store = WholeNumberOption(&Options::speed, "a whole number of steps per second")},
      {.name = "--chart",
       .value = "LIST",
       .help = "the live chart beside the screen shows these columns of the record, a panel for each kind "
               "(SAP,RAP,VSV), or panels set apart with / (default SAP,PAP/RAP,PVP/RF,LF); F3 hides and shows it",
       .takenBy = Shown,
       .store = Panels(&Options::chart, chart::AllColumns())},
      {.name = "--keys",
       .value = "TEXT",
       .help = "keys to type: characters, {enter} {esc} {backspace} {tab} {ctrl-c} "
               "{ctrl-break} {up} {down} {left} {right} {home} {end} {page-up} {page-down} "
               "{insert} {delete} {f1}..{f10}, {{ for {, {space} {hash}, {key C S}: any key "
               "(character code C, scan code S), {idle N}: the next N key polls of a run find "
               "no key, {wait}: the keys after it wait until the program asks for a key",
       .takenBy = Any,
       .store = Text(&Options::keys)},
      {.name = "--keys-file",
       .value = "FILE",
       .help = "keys to type from a file (a lesson), before those of --keys: line "
               "ends and the spaces around a line are layout, # starts a comment, #: a caption, "
               "{pause} waits for a person, {item NAME} chooses a menu item (--lesson-syntax)",
       .takenBy = Any,
       .store = Text(&Options::keysFile)},
      {.name = "--lesson",
       .value = "NAME",
       .help = "play the shipped lesson NAME, as --keys-file would its file; --lesson list "
               "names them with their titles",
       .takenBy = Any,
       .store = Text(&Options::lesson)},
      {.name = "--picture",
       .value = "FILE",
       .help = "the background picture from FILE rather than from the program's data folder",
       .takenBy = Any,
       .store = Text(&Options::picture)},
      {.name = "--save-keys",
       .value = "FILE",
       .help = "at the end, write the session's keys as a key file that plays it again "
               "(a lesson made by doing)",
       .takenBy = Any,
       .store = Text(&Options::saveKeysFile)},
      {.name = "--screen",
       .value = "FILE",
       .help = "at the end, write the 25 screen rows as text",
       .takenBy = Headless,
       .store = Text(&Options::screenFile)},
      {.name = "--png",
       .value = "FILE",
       .help = "at the end, write the screen as a PNG picture",
       .takenBy = Headless,
       .store = Text(&Options::pngFile)},
      {.name = "--record",
       .value = "FILE",
       .help = "write every step of every run as a CSV line",
       .takenBy = Any,
       .store = Text(&Options::recordFile)},
      {.name = "--results",
       .value = "FILE",
       .help = "append one CSV line per results screen (a table for a report)",
       .takenBy = Any,
       .store = Text(&Options::resultsFile)},
      {.name = "--plot",
       .value = "FILE",
       .help = "at the end, a figure of the session (.png, .svg or .pdf; - and a pipe: png)",
       .takenBy = Any | Figure,
       .neededBy = Figure,
       .store = FigureFile(&Options::plotFile)},
      {.name = "--plot-format",
       .value = "F",
       .choices = {"png", "svg", "pdf"},
       .help = "the figure as png, svg or pdf, whatever its file's name",
       .takenBy = Any | Figure,
       .store = Text(&Options::plotFormat)},
#ifdef CIRCULUS_WITH_PLOT
      {.name = "--plot-vars",
       .value = "LIST",
       .help = "the figure's quantities, as --chart takes them (default SAP,PAP/RAP,SVP,PVP/RF,LF/VSA,VSV,VPA,VPV), "
               "with the reflex factors factor_R_SA, factor_R_PA, factor_R_SV, factor_C_SA, factor_C_SV, "
               "factor_C_PA, factor_C_PV, factor_contractility, factor_HR and the mean filling pressure MCFP",
       .takenBy = Any | PlotRecord,
       .store = PlotVars(&Options::plotVars)},
#endif
      {.name = "--plot-runs",
       .value = "LIST",
       .help = "the runs the figure shows: 2-4, 2,4, 3- (default: all but the start-up run, "
               "when later runs exist)",
       .takenBy = Any | PlotRecord,
       .store = RunChoice(&Options::plotRuns)},
      {.name = "--plot-time",
       .value = "FROM-TO",
       .help = "the figure's minutes FROM to TO (0.5-1.2, 2-), scaled to their data",
       .takenBy = Any | PlotRecord,
       .store = TimeStretchOption(&Options::plotTime)},
      {.name = "--plot-start-up",
       .help = "the figure keeps the start-up run from the built-in values",
       .takenBy = Any | PlotRecord,
       .store = Flag(&Options::plotStartUp)},
      {.name = "--plot-overlay",
       .help = "the figure's runs overlaid, each from its start",
       .takenBy = Any | PlotRecord,
       .store = Flag(&Options::plotOverlay)},
      {.name = "--plot-record",
       .value = "RECORD",
       .help = "with --plot FILE: a figure of the run record RECORD, nothing run",
       .takenBy = PlotRecord,
       .chooses = PlotRecord,
       .store = Text(&Options::plotRecordFile)},
      {.name = "--plot-steady",
       .value = "TABLE",
       .help = "with --plot FILE: cardiac output against right atrial pressure from the "
               "results table TABLE (again for more tables), nothing run",
       .takenBy = PlotSteady,
       .chooses = PlotSteady,
       .store = OneMore(&Options::plotSteadyFiles),
       .repeats = true},
      {.name = "--max-steps",
       .value = "N",
       .help = MaxStepsHelp,
       .takenBy = Any,
       .store = WholeNumberOption(&Options::maxSteps, "a whole number")},
      {.name = "--help", .alias = "-h", .help = "this text", .store = Flag(&Options::help), .tells = true},
      {.name = "--version", .help = "the program's name and version", .store = Flag(&Options::version), .tells = true},
      {.name = "--lesson-syntax",
       .help = "what a lesson file may hold (captions, pauses, menu items by name) and the names",
       .store = Flag(&Options::lessonSyntax),
       .tells = true},
  };
  return table;
}

}  // namespace app
