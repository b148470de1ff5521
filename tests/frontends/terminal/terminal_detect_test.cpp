#include "frontends/terminal/terminal_detect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/terminal/terminal_query.h"

namespace {

using namespace frontends::terminal;

TerminalKind Detect(std::vector<std::string> variables) {
  std::vector<char*> environment;
  for (std::string& v : variables) environment.push_back(v.data());
  environment.push_back(nullptr);
  return DetectTerminal(environment.data());
}

TEST(DetectTerminal, ColoursAndSymbolsAsTerminfoDescribesTheTerminal) {
  struct Case {
    std::vector<std::string> environment;
    ColourDepth depth;
    SymbolSet symbols;
  };
  const Case cases[] = {
      {{"TERM=xterm-256color"}, ColourDepth::Colours256, SymbolSet::Blocks},
      {{"TERM=xterm-256color", "COLORTERM=truecolor"}, ColourDepth::Full, SymbolSet::Blocks},
      {{"TERM=screen-256color", "COLORTERM=24bit"}, ColourDepth::Full, SymbolSet::Blocks},
      // The Linux console: eight colours behind the characters, a font without quadrants.
      {{"TERM=linux"}, ColourDepth::Colours8, SymbolSet::Halves},
      {{"TERM=xterm-color"}, ColourDepth::Colours8, SymbolSet::Halves},
      // No colours at all: none are sent, and the picture is drawn in letters.
      {{"TERM=vt100"}, ColourDepth::None, SymbolSet::Ascii},
      {{"TERM=vt100", "COLORTERM=truecolor"}, ColourDepth::None, SymbolSet::Ascii},
  };
  for (const Case& c : cases) {
    const TerminalKind kind = Detect(c.environment);
    EXPECT_EQ(kind.refusal, "") << c.environment[0];
    EXPECT_EQ(kind.depth, c.depth) << c.environment[0];
    EXPECT_EQ(kind.symbols, c.symbols) << c.environment[0];
  }
}

TEST(DetectTerminal, ATerminalThatCannotPlaceTheCursorIsRefusedWithAWayOut) {
  for (const std::vector<std::string>& environment :
       {std::vector<std::string>{"TERM=dumb"}, std::vector<std::string>{"HOME=/"},
        std::vector<std::string>{"TERM=no-such-terminal-anywhere"}}) {
    const std::string refusal = Detect(environment).refusal;
    EXPECT_NE(refusal, "") << environment[0];
    EXPECT_EQ(refusal.find('\n'), std::string::npos) << "one line";
    EXPECT_NE(refusal.find("try --headless"), std::string::npos) << refusal;
  }
}

TEST(TerminalAnswers, WhatTheTerminalSaysOfItsImagesAndTheKeysBetween) {
  struct Case {
    std::string bytes;
    bool answered, sixel, kitty;
    int maxWidth, maxHeight, cellWidth, cellHeight;
    std::string typed;
  };
  const Case cases[] = {
      // xterm as a VT340: sixel among its attributes, its largest image, its cell size.
      {"\x1b[?2;0;1000;1000S\x1b[6;20;10t\x1b[?63;1;2;4;6;9;15;22c", true, true, false, 1000, 1000, 10, 20, ""},
      // kitty answers its own query; its attributes have no 4.
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;c", true, false, true, 0, 0, 0, 0, ""},
      // tmux, started from a terminal that has sixel, says only what tmux itself takes.
      {"\x1b[?1;2c", true, false, false, 0, 0, 0, 0, ""},
      // A kitty query refused; a failed geometry; keys typed before and after.
      {"s\x1b_Gi=31;ENOENT:no\x1b\\\x1b[?2;3;0;0S\x1b[A\x1b[?62;4c+", true, true, false, 0, 0, 0, 0, "s\x1b[A+"},
      // Nothing yet, or half of it.
      {"", false, false, false, 0, 0, 0, 0, ""},
      {"\x1b[?62;4", false, false, false, 0, 0, 0, 0, "\x1b[?62;4"},
  };
  for (const Case& c : cases) {
    const TerminalAnswers a = ReadAnswers(c.bytes);
    EXPECT_EQ(a.answered, c.answered) << c.bytes;
    EXPECT_EQ(a.sixel, c.sixel) << c.bytes;
    EXPECT_EQ(a.kitty, c.kitty) << c.bytes;
    EXPECT_EQ(a.maxWidth, c.maxWidth) << c.bytes;
    EXPECT_EQ(a.maxHeight, c.maxHeight) << c.bytes;
    EXPECT_EQ(a.cellWidth, c.cellWidth) << c.bytes;
    EXPECT_EQ(a.cellHeight, c.cellHeight) << c.bytes;
    EXPECT_EQ(a.typed, c.typed) << c.bytes;
  }
}

}  // namespace
