#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/option_table.h"
#include "app/options.h"
#include "frontends/shared/own_keys.h"
#include "machine/gcc_false_positives.h"
#include "tests/support/test_support.h"

namespace {

using app::FrontEndChoice;
using app::ParseOptions;

TEST(Options, GnuSpellingsGiveTheSameOptions) {
  // The second row joins values with '=', and the third mixes both forms, moves --headless behind
  // options that depend on it, and closes with a bare "--". Neither the order nor an
  // end-of-options mark with nothing after it may change the result.
  const std::vector<std::vector<std::string>> spellings = {
      {"--headless", "--keys", "S", "--max-steps", "598", "--record", "r.csv"},
      {"--headless", "--keys=S", "--max-steps=598", "--record=r.csv"},
      {"--keys=S", "--record", "r.csv", "--headless", "--max-steps=598", "--"},
  };
  for (const auto& args : spellings) {
    std::string error;
    auto o = ParseOptions(args, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->frontEnd, FrontEndChoice::Headless);
    EXPECT_EQ(o->keys, "S");
    EXPECT_EQ(o->maxSteps, 598u);
    EXPECT_EQ(o->recordFile, "r.csv");
  }
}

// A value is taken as it is written, even where it looks like an option or is empty.
TEST(Options, ValuesAreTakenLiterally) {
  struct Case {
    std::vector<std::string> args;
    std::string keys;
  };
  // The argument after --keys is consumed before it is looked at as an option: "--headless=1" is
  // stored as keys here, though by itself it would be refused for carrying a value. In the joined
  // form only the first '=' separates, so "--keys=a=b" gives "a=b".
  const Case cases[] = {
      {{"--headless", "--keys", "--"}, "--"},
      {{"--headless", "--keys", "-"}, "-"},
      {{"--headless", "--keys", "--headless=1"}, "--headless=1"},
      {{"--headless", "--keys", "++-_"}, "++-_"},
      {{"--headless", "--keys=a=b"}, "a=b"},
      {{"--headless", "--keys="}, ""},
      {{"--headless", "--keys", ""}, ""},
      {{"--headless", "--keys", "[a,b] {enter}"}, "[a,b] {enter}"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto o = ParseOptions(c.args, error);
    ASSERT_TRUE(o) << c.args.back() << ": " << error;
    // keys is an optional, so this comparison also fails when the option was accepted but no value
    // was stored.
    EXPECT_EQ(o->keys, c.keys);
  }
}

TEST(Options, FaultsAreRefusedWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Numbers must be plain digits: "+5" and " 5" are refused, though strtoull would read both as 5.
  // 18446744073709551616 is 2^64, one more than 64 unsigned bits hold, and must not wrap round to
  // 0. After "--" even "--keys" is a plain argument. A newline inside an unknown option is printed
  // as \x0a, which keeps the message on one line.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=3"}, "unknown option '--bogus=3'"},
      {{"--keys", "S", "extra"}, "unexpected argument 'extra'"},
      {{"--headless", "--", "--keys"}, "unexpected argument '--keys'"},
      {{"--headless", "--keys"}, "--keys needs a value"},
      {{"--headless", "--max-steps=ten"}, "--max-steps needs a whole number, not 'ten'"},
      {{"--speed", "+5"}, "--speed needs a whole number of steps per second, not '+5'"},
      {{"--speed", " 5"}, "--speed needs a whole number of steps per second, not ' 5'"},
      {{"--headless", "--max-steps", "18446744073709551616"},
       "--max-steps needs a whole number, not '18446744073709551616'"},
      {{"--terminal", "--colors=8"}, "--colors takes full, 256 or 16, not '8'"},
      {{"--quiet=yes"}, "--quiet takes no value"},
      {{"--headless=0"}, "--headless takes no value"},
      {{"--headless", "--record", "a", "--record", "b"}, "--record is given more than once; it takes one value"},
      {{"--keys=S", "--keys=T"}, "--keys is given more than once; it takes one value"},
      {{"--headless", "--window"}, "--window and --headless: choose one front-end"},
      {{"--headless", "--keys", "a\nb", "--keys", "c"}, "--keys is given more than once; it takes one value"},
      {{"--headless", "--bo\ngus"}, "unknown option '--bo\\x0agus'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

// Each front-end takes only the options that mean something to it; the automatic choice takes
// those of the window and of the terminal, either of which it may open.
TEST(Options, AnOptionTheRunDoesNotTakeIsRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: accepted
  };
  const Case cases[] = {
      {{"--headless", "--speed=5"}, "--speed is for --window and --terminal runs"},
      {{"--headless", "--colors", "16"}, "--colors is for --terminal runs"},
      {{"--headless", "--quiet"}, "--quiet is for --window and --terminal runs"},
      {{"--terminal", "--png", "p.png"}, "--png is for --headless runs"},
      {{"--screen", "s.txt"}, "--screen is for --headless runs"},
      {{"--plot-record", "r.csv"}, "--plot-record needs --plot FILE"},
      {{"--plot-record", "r.csv", "--plot", "f.svg", "--headless"},
       "--plot-record runs nothing: it takes only --plot, --plot-format, --plot-vars, --plot-runs, "
       "--plot-time, --plot-start-up and --plot-overlay"},
      {{"--plot-record", "r.csv", "--plot", "f.svg", "--keys", "S"},
       "--plot-record runs nothing: it takes only --plot, --plot-format, --plot-vars, --plot-runs, "
       "--plot-time, --plot-start-up and --plot-overlay"},
      {{"--plot-record", "r.csv", "--plot", "f.svg"}, ""},
      {{"--plot-steady", "a.csv", "--plot-steady", "b.csv", "--plot", "-", "--plot-format", "svg"}, ""},
      {{"--plot-steady", "a.csv", "--plot", "f.svg", "--plot-runs", "2"},
       "--plot-steady runs nothing: it takes only --plot and --plot-format"},
      {{"--plot-steady", "a.csv", "--plot-record", "r.csv", "--plot", "f.svg"},
       "--plot-record and --plot-steady: choose one figure"},
      {{"--headless", "--plot", "f.dat"},
       "--plot needs a file ending in .png, .svg or .pdf, or --plot-format, not 'f.dat'"},
      {{"--headless", "--plot-overlay"},
       "--plot-format, --plot-vars, --plot-runs, --plot-time, --plot-start-up and --plot-overlay shape the figure of "
       "--plot FILE"},
      {{"--headless", "--plot", "f.svg", "--plot-vars", "SAP,VS"},
       "--plot-vars takes names of the figure's quantities (SAP,PAP,RAP,SVP,PVP,RF,LF,VSA,VSV,VPA,VPV,factor_R_SA,"
       "factor_R_PA,factor_R_SV,factor_C_SA,factor_C_SV,factor_C_PA,factor_C_PV,factor_contractility,factor_HR,MCFP; "
       "/ between panels), not 'VS'"},
      {{"--headless", "--plot", "f.svg", "--plot-vars", "SAP,factor_HR/MCFP"}, ""},
      {{"--speed", "0", "--colors", "256", "--pixels", "off", "--quiet"}, ""},
      {{"--terminal", "--speed", "5", "--max-steps", "9", "--results", "t.csv"}, ""},
      {{"--window", "--window", "--speed", "5"}, ""},
      {{"--help", "--headless", "--speed", "5"}, ""},
  };
  for (const Case& c : cases) {
    std::string error;
    const bool accepted = ParseOptions(c.args, error).has_value();
    EXPECT_EQ(accepted, c.error.empty()) << c.args.back() << ": " << error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(Options, HelpAndSynopsisComeFromTheTable) {
  const std::string help = app::HelpText();
  EXPECT_EQ(help.rfind(app::SynopsisText(), 0), 0u);
  for (const auto& line :
       {"usage: circulus [--window] [--quiet] [--speed N]", "       circulus --terminal [--colors full|256|16]",
        "       circulus --headless [--keys TEXT]", "       circulus --plot-record RECORD --plot FILE",
        "       circulus --plot-steady TABLE --plot FILE", "       circulus --help | --version | --lesson-syntax\n"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  for (const app::OptionSpec& entry : app::OptionTable()) {
    CIRCULUS_GCC12_RESTRICT_BEGIN
    const std::string label =
        "\n  " + std::string(entry.name) + (entry.value.empty() ? "" : " " + std::string(entry.value));
    CIRCULUS_GCC12_RESTRICT_END
    EXPECT_NE(help.find(label), std::string::npos) << label;
  }
  // After the options, the front-ends' own keys, each with where it works.
  for (const frontends::OwnKeyEntry& key : frontends::OwnKeys()) {
    std::string label = "\n  " + std::string(key.name);
    label.resize(20, ' ');
    label += std::string(key.does) + " (" + frontends::WhereText(key) + ")\n";
    EXPECT_NE(help.find(label, help.find("\nkeys of the front-ends' own")), std::string::npos) << label;
  }
  std::size_t start = 0;
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  }
  // The synopsis of a headless run names exactly the options a headless run takes.
  for (const app::SynopsisForm& form : app::Synopsis()) {
    if (form.words.front().option != "--headless") continue;
    std::vector<std::string> args;
    for (const app::SynopsisWord& w : form.words) {
      args.push_back(w.option);
      // A value of its own kind: a figure's name, the first of the choices, a number.
      if (!w.value.empty()) {
        args.push_back(w.option == "--plot"                     ? "f.png"
                       : w.option == "--plot-vars"              ? "SAP"
                       : w.option == "--plot-time"              ? "0-1"
                       : w.value.find('|') != std::string::npos ? w.value.substr(0, w.value.find('|'))
                                                                : "1");
      }
    }
    std::string error;
    EXPECT_TRUE(ParseOptions(args, error)) << error;
  }
}

TEST(Options, ProgramRefusesWithStatusTwo) {
  EXPECT_EQ(test_support::RunCirculus("--headless --keys=S --screen=-").status, 0);
  EXPECT_EQ(test_support::RunCirculus("--headless --speed=5").status, 2);
  EXPECT_EQ(test_support::RunCirculus("--headless --record=- --record=-").status, 2);
  EXPECT_EQ(test_support::RunCirculus("--help").status, 0);
}

}  // namespace
