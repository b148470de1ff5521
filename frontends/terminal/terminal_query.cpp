#include "frontends/terminal/terminal_query.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace frontends::terminal {

const char* const TerminalQuestions =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty: a one-pixel image, only checked
    "\x1b[?2;1;0S"  // XTSMGRAPHICS: the largest sixel image
    "\x1b[16t"  // the cell size in pixels
    "\x1b[c";  // primary device attributes

namespace {

constexpr std::size_t MaxAnswerBytes = 64 * 1024;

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

}  // namespace

TerminalAnswers ReadAnswers(std::string_view bytes) {
  TerminalAnswers a;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] != '\x1b' || i + 1 >= bytes.size()) {
      a.typed += bytes[i++];
      continue;
    }
    if (bytes[i + 1] == '_') {
      // An application program command, up to the string terminator: kitty's answer.
      const std::size_t end = bytes.find("\x1b\\", i + 2);
      if (end == std::string_view::npos) break;
      const std::string_view body = bytes.substr(i + 2, end - i - 2);
      if (body.substr(0, 1) == "G" && body.find("i=31") != std::string_view::npos &&
          body.find(";OK") != std::string_view::npos) {
        a.kitty = true;
      }
      i = end + 2;
      continue;
    }
    if (bytes[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) >= 0x20 &&
             static_cast<unsigned char>(bytes[j]) < 0x40)
        ++j;
      if (j >= bytes.size()) break;
      const char final = bytes[j];
      const std::string_view params = bytes.substr(i + 2, j - i - 2);
      const bool isPrivate = !params.empty() && params[0] == '?';
      const std::vector<int> n = Numbers(isPrivate ? params.substr(1) : params);
      if (final == 'c' && isPrivate) {
        a.answered = true;
        for (std::size_t k = 1; k < n.size(); ++k) a.sixel = a.sixel || n[k] == 4;
      } else if (final == 'S' && isPrivate) {
        if (n.size() >= 4 && n[0] == 2 && n[1] == 0) {  // (any other status: not known)
          a.maxWidth = n[2];
          a.maxHeight = n[3];
        }
      } else if (final == 't' && !isPrivate && n.size() >= 3 && n[0] == 6) {
        a.cellHeight = n[1];
        a.cellWidth = n[2];
      } else {
        a.typed.append(bytes.substr(i, j + 1 - i));  // a key's sequence
      }
      i = j + 1;
      continue;
    }
    a.typed += bytes[i++];
  }
  if (i < bytes.size()) a.typed.append(bytes.substr(i));
  return a;
}

TerminalAnswers AskTerminal(int in, int out, int timeoutMs) {
  const std::size_t length = std::strlen(TerminalQuestions);
  if (::write(out, TerminalQuestions, length) != static_cast<ssize_t>(length)) return TerminalAnswers{};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string bytes;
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
    if (bytes.size() > MaxAnswerBytes || ReadAnswers(bytes).answered) break;
  }
  return ReadAnswers(bytes);
}

}  // namespace frontends::terminal
