#include "frontends/terminal/terminal_query.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace frontends::terminal {

const char* const FirstQuestions =
    "\x1b[>0q"  // XTVERSION: the terminal's name and version
    "\x1b[>c"  // secondary device attributes
    "\x1b[16t"  // the cell size in pixels
    "\x1b[5n"  // a status report, as each frame asks for one
    "\x1b[c";  // primary device attributes

namespace {

constexpr std::size_t MaxAnswerBytes = 64 * 1024;
constexpr const char* KittyQuestion = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";  // a one-pixel image, only checked

// Splits at semicolons, an empty field counting as 0: "6;16;8" gives 6, 16 and 8, and an empty
// string gives a single 0.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> n;
  std::size_t at = 0;
  while (at <= params.size()) {
    const std::size_t end = std::min(params.find(';', at), params.size());
    n.push_back(std::atoi(std::string(params.substr(at, end - at)).c_str()));
    at = end + 1;
  }
  return n;
}

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// A string sequence's body (DCS or APC), up to the string terminator.
void ReadString(std::string_view body, bool control, TerminalAnswers& a) {
  if (control && StartsWith(body, ">|")) {
    a.version = std::string(body.substr(2));
  } else if (!control && StartsWith(body, "G") && body.find("i=31") != std::string_view::npos &&
             body.find(";OK") != std::string_view::npos) {
    a.kitty = true;
  }
}

// A control sequence's answer; false when it is none (a key's sequence).
bool ReadControl(std::string_view params, char final, TerminalAnswers& a) {
  const char marker = params.empty() ? 0 : params[0];
  const bool isPrivate = marker == '?' || marker == '>';
  const std::vector<int> n = Numbers(isPrivate ? params.substr(1) : params);
  if (final == 'c' && marker == '?') {
    ++a.fences;
    a.attributes.assign(n.begin(), n.end());
    for (std::size_t k = 1; k < n.size(); ++k) a.sixel = a.sixel || n[k] == 4;
  } else if (final == 'c' && marker == '>') {
    a.secondary = n;
  } else if (final == 'S' && marker == '?') {
    if (n.size() >= 4 && n[0] == 2 && n[1] == 0) {  // (any other status: not known)
      a.maxWidth = n[2];
      a.maxHeight = n[3];
    }
  } else if (final == 'y' && marker == '?' && params.back() == '$' && n.size() >= 2) {
    if (n[0] == 2004) a.bracketedPaste = n[1];
    if (n[0] == 80) a.sixelDisplay = n[1];
  } else if (final == 'n' && !isPrivate && n[0] == 0) {
    a.status = true;
  } else if (final == 't' && !isPrivate && n.size() >= 3 && n[0] == 6) {
    a.cellHeight = n[1];
    a.cellWidth = n[2];
  } else {
    return false;
  }
  return true;
}

// The end of the control sequence that starts at `i` (its final byte), or npos while incomplete.
std::size_t ControlEnd(std::string_view bytes, std::size_t i) {
  std::size_t j = i + 2;
  while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) >= 0x20 &&
         static_cast<unsigned char>(bytes[j]) < 0x40)
    ++j;
  return j < bytes.size() ? j : std::string_view::npos;
}

}  // namespace

TerminalAnswers ReadAnswers(std::string_view bytes) {
  TerminalAnswers a;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char kind = bytes[i] == '\x1b' && i + 1 < bytes.size() ? bytes[i + 1] : 0;
    if (kind == '_' || kind == 'P') {
      const std::size_t end = bytes.find("\x1b\\", i + 2);
      if (end == std::string_view::npos) break;
      ReadString(bytes.substr(i + 2, end - i - 2), kind == 'P', a);
      i = end + 2;
    } else if (kind == '[') {
      const std::size_t j = ControlEnd(bytes, i);
      if (j == std::string_view::npos) break;
      if (!ReadControl(bytes.substr(i + 2, j - i - 2), bytes[j], a)) a.typed.append(bytes.substr(i, j + 1 - i));
      i = j + 1;
    } else {
      a.typed += bytes[i++];
    }
  }
  if (i < bytes.size()) a.typed.append(bytes.substr(i));
  return a;
}

bool NamesKittyImages(const TerminalAnswers& a) {
  for (const char* name : {"kitty", "WezTerm", "ghostty"}) {
    if (StartsWith(a.version, name)) return true;
  }
  return false;
}

bool InMultiplexer(bool byEnvironment, const TerminalAnswers& answers) {
  return byEnvironment || StartsWith(answers.version, "tmux");
}

std::string SecondQuestions(const TerminalAnswers& first, bool byEnvironment) {
  const bool multiplexer = InMultiplexer(byEnvironment, first);
  std::string q;
  // Only a terminal that named itself is asked of its modes: an older one could show a
  // request it does not know.
  if (!first.version.empty()) q += "\x1b[?2004$p";
  if (!multiplexer && first.sixel) q += "\x1b[?2;1;0S\x1b[?80$p";
  if (!multiplexer && NamesKittyImages(first)) q += KittyQuestion;
  return q.empty() ? q : q + "\x1b[c";
}

namespace {

// Writes the questions and collects what comes until `fences` device attributes have come, or
// the time is up.
void Ask(int in, int out, std::string_view questions, int fences, int timeoutMs, std::string& bytes) {
  if (::write(out, questions.data(), questions.size()) != static_cast<ssize_t>(questions.size())) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd p{in, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[512];
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    // The answers are a few dozen bytes; a terminal that sends more is not answering.
    if (bytes.size() > MaxAnswerBytes || ReadAnswers(bytes).fences >= fences) break;
  }
}

}  // namespace

TerminalAnswers AskTerminal(int in, int out, int timeoutMs, bool multiplexer) {
  std::string bytes;
  Ask(in, out, FirstQuestions, 1, timeoutMs, bytes);
  const TerminalAnswers first = ReadAnswers(bytes);
  if (!first.answered()) return first;
  const std::string second = SecondQuestions(first, multiplexer);
  if (!second.empty()) Ask(in, out, second, 2, timeoutMs, bytes);
  return ReadAnswers(bytes);
}

}  // namespace frontends::terminal
