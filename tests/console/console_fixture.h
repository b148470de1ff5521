#pragma once
#include <string>
#include <string_view>

#include "console/text_console.h"
#include "machine/pc.h"

// A virtual PC with nothing attached and the console on it: keys are pushed straight into the
// keyboard, and waiting for a key that is not there ends the program.
struct ConsoleOnPc {
  machine::Pc pc;
  console::TextConsole con{pc};

  // One row of the screen, trailing blanks kept.
  std::string Row(int row) const {
    std::string s;
    for (int c = 1; c <= pc.adapter.columns(); ++c) s += static_cast<char>(pc.adapter.cell(row, c));
    return s;
  }
  // The same without trailing blanks.
  std::string Text(int row) const {
    std::string s = Row(row);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  void Type(std::string_view text) {
    for (char ch : text) pc.keyboard.push({static_cast<std::uint8_t>(ch), 0});
  }
  void Press(machine::Key k) { pc.keyboard.push(k); }
};
