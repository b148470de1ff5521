#pragma once
#include <string>

namespace machine {

// The few ends of the program (a picture file error, *Break*, a closed window, a used-up key
// script) all travel as this one exception, caught in main, which shows the message, restores
// the front-end and exits with the status.
struct ProgramEnd {
  int status = 0;
  std::string message;  // printed on stderr when not empty
  // Ctrl+Break or Ctrl+C at a prompt: the screen ends on "*Break*", which a front-end that
  // closes its screen keeps in view until it has been read.
  bool byBreak = false;
};

}  // namespace machine
