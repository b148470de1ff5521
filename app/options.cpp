#include "app/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "app/figure_options.h"
#include "app/option_table.h"
#include "frontends/shared/own_keys.h"
#include "machine/gcc_false_positives.h"

namespace app {

namespace {

constexpr std::size_t HelpColumn = 19;  // where the descriptions of --help begin
constexpr std::size_t Width = 80;

const OptionSpec* Find(std::string_view name) {
  for (const OptionSpec& entry : OptionTable()) {
    if (entry.name == name || (!entry.alias.empty() && entry.alias == name)) return &entry;
  }
  return nullptr;
}

// "a, b or c": the words between `between`, the last two between `last`.
std::string Joined(const std::vector<std::string_view>& words, std::string_view last, std::string_view between = ", ") {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? last : between;
    text += words[i];
  }
  return text;
}

// The names of the options that ask for the runs in `kinds`: "--window and --terminal".
std::string RunNames(unsigned kinds) {
  std::vector<std::string_view> names;
  for (const OptionSpec& entry : OptionTable()) {
    if (entry.chooses & kinds) names.push_back(entry.name);
  }
  return Joined(names, " and ");
}

// An error message stays on one line whatever a value holds.
std::string OneLine(const std::string& text) {
  std::string line;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      constexpr char hex[] = "0123456789abcdef";
      line += "\\x";
      line += hex[(c >> 4) & 0xF];
      line += hex[c & 0xF];
    } else {
      line += c;
    }
  }
  return line;
}

// The GNU spellings that the library reads otherwise: `--name=` is an empty value, and a flag
// takes no value at all. Returns the arguments as the library is to read them, or nothing with
// `error` set.
std::optional<std::vector<std::string>> Normalised(const std::vector<std::string>& args, std::string& error) {
  std::vector<std::string> out;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const std::size_t equals = a.find('=');
    const OptionSpec* entry =
        !optionsEnded && a.starts_with("--") && equals != std::string::npos ? Find(a.substr(0, equals)) : nullptr;
    if (entry && entry->value.empty()) {
      error = std::string(entry->name) + " takes no value";
      return std::nullopt;
    }
    if (entry && equals + 1 == a.size()) {
      out.push_back(std::string(entry->name));
      out.emplace_back();
      continue;
    }
    if (a == "--") optionsEnded = true;
    // An option's value is never itself read as an option: `--keys --` types "--".
    const OptionSpec* takesNext = !optionsEnded && equals == std::string::npos ? Find(a) : nullptr;
    out.push_back(a);
    if (takesNext && !takesNext->value.empty() && i + 1 < args.size()) out.push_back(args[++i]);
  }
  return out;
}

struct Given {
  const OptionSpec* entry;
  const CLI::Option* option;
};

}  // namespace

namespace {

// The options given, each with its row of the table, as the library read their spellings; a
// fault (an option without its value, an unknown option, a stray argument) in `error`.
std::optional<std::vector<Given>> ReadSpellings(CLI::App& cli, const std::vector<std::string>& normalised,
                                                std::string& error) {
  cli.set_help_flag();  // --help is a row of the table like any other
  cli.allow_extras();  // what is left over is told in our own words below
  std::vector<Given> given;
  for (const OptionSpec& entry : OptionTable()) {
    std::string names = std::string(entry.name);
    if (!entry.alias.empty()) names = std::string(entry.alias) + "," + names;
    CLI::Option* option = entry.value.empty() ? cli.add_flag(names) : cli.add_option(names);
    if (!entry.value.empty()) {
      option->expected(1)->allow_extra_args(false)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
    given.push_back({&entry, option});
  }
  std::vector<std::string> reversed(normalised.rbegin(), normalised.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // Running out of arguments is the one fault left to the library: the last option has no value.
    const OptionSpec* last = normalised.empty() ? nullptr : Find(normalised.back());
    error = last && !last->value.empty() ? std::string(last->name) + " needs a value" : e.what();
    return std::nullopt;
  }
  std::vector<std::string> extras = cli.remaining();
  // The `--` that ends the options is no argument of its own; what follows it is no option.
  bool optionsEnded = false;
  if (const auto end = std::find(extras.begin(), extras.end(), "--"); end != extras.end()) {
    optionsEnded = end == extras.begin();
    extras.erase(end);
  }
  if (!extras.empty()) {
    const std::string& extra = extras.front();
    const bool option = !optionsEnded && extra.starts_with("-") && extra != "-";
    error = option ? "unknown option '" + extra + "'" : "unexpected argument '" + extra + "'";
    return std::nullopt;
  }
  std::erase_if(given, [](const Given& g) { return g.option->count() == 0; });
  return given;
}

// Each given option's values stored by its row; the first fault told.
std::string StoreValues(const std::vector<Given>& given, Options& o) {
  for (const Given& g : given) {
    const OptionSpec& entry = *g.entry;
    const std::string name(entry.name);
    if (entry.value.empty()) {
      std::string ignored;
      entry.store(o, "", ignored);
      continue;
    }
    if (g.option->results().size() > 1 && !entry.repeats) return name + " is given more than once; it takes one value";
    for (const std::string& value : g.option->results()) {
      if (!entry.choices.empty() &&
          std::find(entry.choices.begin(), entry.choices.end(), value) == entry.choices.end()) {
        return name + " takes " + Joined(entry.choices, " or ") + ", not '" + value + "'";
      }
      std::string complaint;
      if (!entry.store(o, value, complaint)) return name + " " + complaint;
    }
  }
  return "";
}

// The run asked for: a figure of a record or of tables above all, else the one front-end
// named, else the window or the terminal, whichever the program finds.
struct ChosenRun {
  unsigned run = runs::Shown;
  const OptionSpec* chooser = nullptr;
  std::string fault;
};

ChosenRun ChooseRun(const std::vector<Given>& given) {
  ChosenRun c;
  for (const Given& g : given) {
    if (!(g.entry->chooses & runs::Figure)) continue;
    if (c.chooser) {
      c.fault = std::string(c.chooser->name) + " and " + std::string(g.entry->name) + ": choose one figure";
      return c;
    }
    c.run = g.entry->chooses;
    c.chooser = g.entry;
  }
  for (const Given& g : given) {
    if ((c.run & runs::Figure) || g.entry->chooses == 0) continue;
    if (c.chooser && c.chooser->chooses != g.entry->chooses) {
      c.fault = std::string(c.chooser->name) + " and " + std::string(g.entry->name) + ": choose one front-end";
      return c;
    }
    c.chooser = g.entry;
    c.run = g.entry->chooses;
  }
  return c;
}

// Every option given is one the chosen run takes, and every option it needs is given.
std::string FitsTheRun(const std::vector<Given>& given, const ChosenRun& c) {
  for (const Given& g : given) {
    if (g.entry->takenBy & c.run) continue;
    if (c.run & runs::Figure) {
      std::vector<std::string_view> taken;
      for (const OptionSpec& entry : OptionTable()) {
        if ((entry.takenBy & c.run) && !entry.chooses) taken.push_back(entry.name);
      }
      return std::string(c.chooser->name) + " runs nothing: it takes only " + Joined(taken, " and ");
    }
    return std::string(g.entry->name) + " is for " + RunNames(g.entry->takenBy & runs::Any) + " runs";
  }
  for (const OptionSpec& entry : OptionTable()) {
    const bool present = std::any_of(given.begin(), given.end(), [&](const Given& g) { return g.entry == &entry; });
    if ((entry.neededBy & c.run) && !present) {
      const std::string asker = c.chooser ? std::string(c.chooser->name) : "this run";
      return asker + " needs " + std::string(entry.name) + " " + std::string(entry.value);
    }
  }
  return "";
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  auto fail = [&error](const std::string& message) {
    error = OneLine(message);
    return std::nullopt;
  };
  auto normalised = Normalised(args, error);
  if (!normalised) return fail(error);
  // The library reads the spellings; the table says what each option means.
  CLI::App cli;
  auto given = ReadSpellings(cli, *normalised, error);
  if (!given) return fail(error);
  Options o;
  if (const std::string fault = StoreValues(*given, o); !fault.empty()) return fail(fault);
  if (o.help || o.version || o.lessonSyntax) return o;
  const ChosenRun chosen = ChooseRun(*given);
  if (!chosen.fault.empty()) return fail(chosen.fault);
  if (const std::string fault = FitsTheRun(*given, chosen); !fault.empty()) return fail(fault);
  if (const std::string fault = FigureOptionsFault(o); !fault.empty()) return fail(fault);
  return o;
}

std::vector<SynopsisForm> Synopsis() {
  std::vector<SynopsisForm> forms;
  SynopsisForm tells;
  tells.alternatives = true;
  for (const OptionSpec& chooser : OptionTable()) {
    if (chooser.tells) tells.words.push_back({std::string(chooser.name), "", false});
    if (!chooser.chooses) continue;
    // The window is the default: naming it is optional.
    SynopsisForm form;
    form.words.push_back({std::string(chooser.name), std::string(chooser.value), chooser.chooses == runs::Window});
    for (const OptionSpec& entry : OptionTable()) {
      if (entry.chooses || !(entry.takenBy & chooser.chooses)) continue;
      const std::string value = entry.choices.empty() ? std::string(entry.value) : Joined(entry.choices, "|", "|");
      form.words.push_back({std::string(entry.name), value, !(entry.neededBy & chooser.chooses)});
    }
    forms.push_back(form);
  }
  forms.push_back(tells);
  return forms;
}

std::string SynopsisText() {
  const std::string first = "usage: circulus";
  const std::string indent(first.size() - std::string("circulus").size(), ' ');
  const std::string wrapIndent(first.size() + 1, ' ');
  std::string text;
  bool firstForm = true;
  for (const SynopsisForm& form : Synopsis()) {
    std::string line = firstForm ? first : indent + "circulus";
    firstForm = false;
    for (std::size_t i = 0; i < form.words.size(); ++i) {
      const SynopsisWord& w = form.words[i];
      std::string word = w.option + (w.value.empty() ? "" : " " + w.value);
      if (w.optional) word = "[" + word + "]";
      if (form.alternatives && i > 0) word = "| " + word;
      if (line.size() + 1 + word.size() > Width) {
        text += line + "\n";
        line = wrapIndent + word;
      } else {
        line += " " + word;
      }
    }
    text += line + "\n";
  }
  return text;
}

namespace {

// One entry of --help: its name, and its description from the help column, wrapped at spaces.
std::string HelpEntry(std::string line, std::string_view help) {
  std::string text;
  const std::string indent(HelpColumn, ' ');
  // A long name has its description on the lines below it.
  if (line.size() >= HelpColumn) {
    text += line + "\n";
    line.clear();
  }
  line.resize(HelpColumn, ' ');
  bool lineEmpty = true;
  while (!help.empty()) {
    const std::size_t end = std::min(help.find(' '), help.size());
    const std::string_view word = help.substr(0, end);
    help.remove_prefix(std::min(end + 1, help.size()));
    if (!lineEmpty && line.size() + 1 + word.size() > Width) {
      text += line + "\n";
      line = indent;
      lineEmpty = true;
    }
    CIRCULUS_GCC12_RESTRICT_BEGIN
    line += (lineEmpty ? "" : " ") + std::string(word);
    CIRCULUS_GCC12_RESTRICT_END
    lineEmpty = false;
  }
  return text + line + "\n";
}

}  // namespace

std::string HelpText() {
  std::string text = SynopsisText() + "\n";
  for (const OptionSpec& entry : OptionTable()) {
    text += HelpEntry("  " + std::string(entry.name) + (entry.value.empty() ? "" : " " + std::string(entry.value)),
                      entry.help);
  }
  // The front-ends' own keys, each with the front-ends it works in.
  text += "\nkeys of the front-ends' own, which the simulated program never reads:\n";
  for (const frontends::OwnKeyEntry& key : frontends::OwnKeys()) {
    text += HelpEntry("  " + std::string(key.name), std::string(key.does) + " (" + frontends::WhereText(key) + ")");
  }
  return text;
}

}  // namespace app
