#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "console/text_console.h"
#include "core/menu_state.h"
#include "core/model_state.h"
#include "machine/pc.h"
#include "machine/program_end.h"

// The model at its start values and the 80-column text screen that the results summary
// leaves, on a virtual PC with nothing attached: typed keys are pushed into the keyboard, and
// waiting for a key that is not there ends the program (machine::ProgramEnd).
struct ReflexOnPc {
  machine::Pc pc;
  console::TextConsole con{pc};
  core::Model m;
  core::MenuState menu;

  ReflexOnPc() {
    core::InitialiseModel(m, menu);
    con.SetScreenMode(machine::ScreenMode::Graphics640);
    con.SetScreenMode(machine::ScreenMode::Text);
    con.ClearScreen();
  }

  void Type(std::string_view text) {
    for (char ch : text) pc.keyboard.push({static_cast<std::uint8_t>(ch), 0});
  }
  // One row of the screen, trailing blanks kept.
  std::string Row(int row) const {
    std::string s;
    for (int c = 1; c <= pc.adapter.columns(); ++c) s += static_cast<char>(pc.adapter.cell(row, c));
    return s;
  }
  // Columns first..last of a row.
  std::string Field(int row, int first, int last) const {
    return Row(row).substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
  }
  // The same without trailing blanks.
  std::string Text(int row) const {
    std::string s = Row(row);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
};
