#include "frontends/terminal/terminal_detect.h"

#include <curses.h>
#include <term.h>

#include <string_view>

namespace frontends::terminal {

namespace {

// The '=' must follow the name directly, so TERM does not match TERMINFO=x. The view points into
// the environment's own string; a missing variable and an empty one look alike.
std::string_view Variable(char** environment, std::string_view name) {
  for (char** e = environment; e != nullptr && *e != nullptr; ++e) {
    const std::string_view v(*e);
    if (v.size() > name.size() && v.substr(0, name.size()) == name && v[name.size()] == '=') {
      return v.substr(name.size() + 1);
    }
  }
  return {};
}

// A string capability is there when terminfo gives it a value.
bool Has(const char* name) {
  const char* s = tigetstr(name);
  return s != nullptr && s != reinterpret_cast<const char*>(-1) && *s != '\0';
}

// tigetflag gives -1 for a name that is no boolean capability and 0 for an absent one.
bool Flag(const char* name) { return tigetflag(name) > 0; }

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

bool ContainsUtf8(std::string_view locale) {
  std::string lower;
  for (const char c : locale) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// Where the terminal stands among multiplexers and consoles, by the environment.
void Surroundings(char** environment, std::string_view term, TerminalKind& kind) {
  kind.tmux = !Variable(environment, "TMUX").empty();
  kind.gnuScreen = !Variable(environment, "STY").empty() || (StartsWith(term, "screen") && !kind.tmux);
  kind.multiplexer = kind.tmux || kind.gnuScreen || StartsWith(term, "tmux");
  kind.console = term == "linux";
  kind.utf8 = LocaleIsUtf8(environment);
}

}  // namespace

TerminalKind DetectTerminal(char** environment) {
  TerminalKind kind;
  const std::string term(Variable(environment, "TERM"));
  Surroundings(environment, term, kind);
  const std::string suggestion = "; try --headless";
  if (term.empty()) {
    kind.refusal = "no terminal type is set (TERM)" + suggestion;
    return kind;
  }
  // Another program's terminal description must not be left behind: this one is read and freed.
  TERMINAL* const before = cur_term;
  cur_term = nullptr;
  int status = 0;
  use_extended_names(TRUE);
  if (setupterm(term.c_str(), -1, &status) != OK) {
    kind.refusal = status < 0 ? "there is no terminfo database to describe the terminal '" + term + "'" + suggestion
                              : "the terminal type '" + term + "' is unknown (no terminfo entry)" + suggestion;
    cur_term = before;
    return kind;
  }
  const bool addressable = Has("cup") && !Flag("hc") && !Flag("gn");
  const int colours = tigetnum("colors");
  const bool direct = Flag("RGB") || Flag("Tc") || colours >= (1 << 24);
  del_curterm(cur_term);
  cur_term = before;
  if (!addressable) {
    kind.refusal = "the terminal '" + term + "' cannot place the cursor" + suggestion;
    return kind;
  }
  const ColourDepth described = direct           ? ColourDepth::Full
                                : colours >= 256 ? ColourDepth::Colours256
                                : colours >= 16  ? ColourDepth::Colours16
                                : colours >= 8   ? ColourDepth::Colours8
                                                 : ColourDepth::None;
  const std::string_view colourTerm = Variable(environment, "COLORTERM");
  const bool saysFull = colourTerm == "truecolor" || colourTerm == "24bit";
  // COLORTERM widens what terminfo says of a colour terminal; it gives none to one without.
  kind.depth = saysFull && described != ColourDepth::None ? ColourDepth::Full : described;
  kind.symbols = kind.utf8 ? SymbolsFor(described) : SymbolSet::Ascii;
  return kind;
}

bool LocaleIsUtf8(char** environment) {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const std::string_view value = Variable(environment, name);
    if (!value.empty()) return ContainsUtf8(value);
  }
  return false;  // the C locale
}

ColourDepth AnsweredDepth(ColourDepth described, const TerminalAnswers& answers) {
  if (described == ColourDepth::None || described == ColourDepth::Full) return described;
  const std::vector<int>& second = answers.secondary;
  const bool vte = second.size() >= 2 && second[0] == 65 && second[1] >= 5400;
  if (vte || NamesKittyImages(answers) || StartsWith(answers.version, "foot")) return ColourDepth::Full;
  // xterm has 256; so has tmux, which gives the terminal outside what it takes of them.
  const bool has256 = StartsWith(answers.version, "XTerm(") || StartsWith(answers.version, "tmux");
  if (has256) return ColourDepth::Colours256;
  return described;
}

bool TitleComesBack(const TerminalKind& kind, const TerminalAnswers& answers) {
  if (kind.console) return false;
  return !kind.gnuScreen || StartsWith(answers.version, "tmux");
}

}  // namespace frontends::terminal
