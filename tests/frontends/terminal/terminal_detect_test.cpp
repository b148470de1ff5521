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
      {{"TERM=xterm-256color", "LANG=C.UTF-8"}, ColourDepth::Colours256, SymbolSet::Blocks},
      {{"TERM=xterm-256color", "LANG=C.UTF-8", "COLORTERM=truecolor"}, ColourDepth::Full, SymbolSet::Blocks},
      {{"TERM=screen-256color", "LANG=C.UTF-8", "COLORTERM=24bit"}, ColourDepth::Full, SymbolSet::Blocks},
      // The Linux console: eight colours behind the characters, a font without quadrants.
      {{"TERM=linux", "LANG=C.UTF-8"}, ColourDepth::Colours8, SymbolSet::Halves},
      {{"TERM=xterm-color", "LANG=C.UTF-8"}, ColourDepth::Colours8, SymbolSet::Halves},
      // No colours at all: none are sent, and the picture is drawn in letters.
      {{"TERM=vt100", "LANG=C.UTF-8"}, ColourDepth::None, SymbolSet::Ascii},
      {{"TERM=vt100", "LANG=C.UTF-8", "COLORTERM=truecolor"}, ColourDepth::None, SymbolSet::Ascii},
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
    EXPECT_EQ(a.answered(), c.answered) << c.bytes;
    EXPECT_EQ(a.sixel, c.sixel) << c.bytes;
    EXPECT_EQ(a.kitty, c.kitty) << c.bytes;
    EXPECT_EQ(a.maxWidth, c.maxWidth) << c.bytes;
    EXPECT_EQ(a.maxHeight, c.maxHeight) << c.bytes;
    EXPECT_EQ(a.cellWidth, c.cellWidth) << c.bytes;
    EXPECT_EQ(a.cellHeight, c.cellHeight) << c.bytes;
    EXPECT_EQ(a.typed, c.typed) << c.bytes;
  }
}

// The terminal's name and kind, its modes, and the second round of questions they lead to: the
// modes of a terminal that named itself, sixel's geometry where the attributes list 4, kitty's
// query only to the terminals that draw its images, and no image question in a multiplexer.
TEST(TerminalAnswers, TheSecondRoundAsksOnlyWhatTheFirstAllows) {
  struct Case {
    std::string first;
    bool multiplexer;
    std::string second;
  };
  const std::string kitty = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  const Case cases[] = {
      {"\x1bP>|XTerm(390)\x1b\\\x1b[>41;390;0c\x1b[?63;1;2;4;6;9;15;22c", false,
       "\x1b[?2004$p\x1b[?2;1;0S\x1b[?80$p\x1b[c"},
      {"\x1bP>|kitty(0.26.5)\x1b\\\x1b[>1;4000;21c\x1b[?62;c", false, "\x1b[?2004$p" + kitty + "\x1b[c"},
      // tmux answers for itself; so does GNU screen, which names nothing.
      {"\x1bP>|tmux 3.3a\x1b\\\x1b[>84;0;0c\x1b[?1;2;4c", false, "\x1b[?2004$p\x1b[c"},
      {"\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c", true, "\x1b[?2004$p\x1b[c"},
      {"\x1b[>83;40900;0c\x1b[?1;2c", true, ""},
      {"\x1b[?1;2c", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondQuestions(ReadAnswers(c.first), c.multiplexer), c.second) << c.first;
  }
  const TerminalAnswers a = ReadAnswers("\x1bP>|XTerm(390)\x1b\\\x1b[>41;390;0c\x1b[?2004;1$y\x1b[?80;2$y\x1b[?62;c");
  EXPECT_EQ(a.version, "XTerm(390)");
  EXPECT_EQ(a.secondary, (std::vector<int>{41, 390, 0}));
  EXPECT_EQ(a.bracketedPaste, 1);
  EXPECT_EQ(a.sixelDisplay, 2);
  EXPECT_EQ(a.typed, "");
}

// TERM=xterm says eight colours; xterm itself has 256, VTE and kitty 24-bit; a terminal said to
// have none, or more, keeps what it was said to have.
TEST(DetectTerminal, TheColoursTheTerminalHasBeyondWhatTerminfoSays) {
  struct Case {
    ColourDepth described;
    std::string answers;
    ColourDepth depth;
  };
  const Case cases[] = {
      {ColourDepth::Colours8, "\x1bP>|XTerm(390)\x1b\\\x1b[?62;c", ColourDepth::Colours256},
      {ColourDepth::Colours8, "\x1b[>65;7600;1c\x1b[?65;1;9c", ColourDepth::Full},
      {ColourDepth::Colours16, "\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c", ColourDepth::Full},
      {ColourDepth::Colours8, "\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c", ColourDepth::Colours256},
      {ColourDepth::Colours8, "\x1b[>1;115;0c\x1b[?62;c", ColourDepth::Colours8},
      {ColourDepth::Colours256, "\x1bP>|XTerm(390)\x1b\\\x1b[?62;c", ColourDepth::Colours256},
      {ColourDepth::None, "\x1bP>|XTerm(390)\x1b\\\x1b[?62;c", ColourDepth::None},
  };
  for (const Case& c : cases) EXPECT_EQ(AnsweredDepth(c.described, ReadAnswers(c.answers)), c.depth) << c.answers;
}

// The surroundings: the locale's characters, the multiplexers, and where a title comes back.
TEST(DetectTerminal, LocaleMultiplexerAndTitle) {
  struct Case {
    std::vector<std::string> environment;
    bool utf8, multiplexer, title;
    SymbolSet symbols;
  };
  const Case cases[] = {
      {{"TERM=xterm-256color", "LANG=en_GB.UTF-8"}, true, false, true, SymbolSet::Blocks},
      {{"TERM=xterm-256color", "LANG=en_GB.UTF-8", "LC_ALL=C"}, false, false, true, SymbolSet::Ascii},
      {{"TERM=xterm-256color", "LC_CTYPE=C.utf8", "LANG=C"}, true, false, true, SymbolSet::Blocks},
      {{"TERM=xterm-256color"}, false, false, true, SymbolSet::Ascii},
      {{"TERM=screen", "LANG=C.UTF-8", "TMUX=/tmp/t,1,0"}, true, true, true, SymbolSet::Halves},
      {{"TERM=screen", "LANG=C.UTF-8", "STY=1.pts-0.host"}, true, true, false, SymbolSet::Halves},
      {{"TERM=screen-256color", "LANG=C.UTF-8"}, true, true, false, SymbolSet::Blocks},
      {{"TERM=linux", "LANG=C.UTF-8"}, true, false, false, SymbolSet::Halves},
  };
  for (const Case& c : cases) {
    const TerminalKind kind = Detect(c.environment);
    EXPECT_EQ(kind.utf8, c.utf8) << c.environment[1];
    EXPECT_EQ(kind.multiplexer, c.multiplexer) << c.environment[0];
    EXPECT_EQ(TitleComesBack(kind, TerminalAnswers{}), c.title) << c.environment.back();
    EXPECT_EQ(kind.symbols, c.symbols) << c.environment.back();
  }
  // A "screen" terminal that answers as tmux is tmux, whose titles come back.
  EXPECT_TRUE(TitleComesBack(Detect({"TERM=screen", "LANG=C.UTF-8"}), ReadAnswers("\x1bP>|tmux 3.3a\x1b\\")));
}

}  // namespace
