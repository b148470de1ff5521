#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"

namespace {

TEST(PollKey, ReturnsAtOnceCharactersOrCodeZeroAndScan) {
  ConsoleOnPc t;
  EXPECT_EQ(t.con.PollKey(), std::nullopt);
  t.Type("s");
  t.Press({0, machine::scan::Up});
  t.Press(machine::CtrlBreakKey);
  EXPECT_EQ(t.con.PollKey(), (machine::Key{'s', 0}));
  EXPECT_EQ(t.con.PollKey(), (machine::Key{0, machine::scan::Up}));
  EXPECT_EQ(t.con.PollKey(), machine::CtrlBreakKey);  // Ctrl+Break is only a key while polled
  EXPECT_EQ(t.con.PollKey(), std::nullopt);
}

struct Note {
  int frequency;
  double start;
  bool operator==(const Note&) const = default;
};

std::vector<Note> Notes(const machine::Speaker& s) {
  std::vector<Note> out;
  for (const auto& tone : s.pending) {
    EXPECT_EQ(tone.duration, 437.5);  // seven eighths of a half-second quarter note
    out.push_back({tone.frequency, tone.start});
  }
  return out;
}

TEST(PlayTune, CacIsThreeHalfSecondNotesReturningAfterTheLastSounded) {
  ConsoleOnPc t;
  t.pc.clock.advanceTo(1000);
  t.con.PlayTune("cac");
  EXPECT_EQ(Notes(t.pc.speaker), (std::vector<Note>{{1047, 1000}, {1760, 1500}, {1047, 2000}}));
  // The last note's silent eighth runs on after the return.
  EXPECT_EQ(t.pc.clock.now(), 2437.5);
}

TEST(PlayTune, LettersInEitherCaseAndTheRestOfTheOctave) {
  ConsoleOnPc t;
  t.con.PlayTune("CdEfGaB");
  std::vector<int> hertz;
  for (const auto& n : Notes(t.pc.speaker)) hertz.push_back(n.frequency);
  EXPECT_EQ(hertz, (std::vector<int>{1047, 1175, 1319, 1397, 1568, 1760, 1976}));
}

// Nothing else passes time on the virtual clock, so a second tune at once meets the first
// one's closing silent eighth, which its first note waits out like any note before it.
TEST(PlayTune, NextTuneWaitsForTheClosingSilenceOfTheLast) {
  ConsoleOnPc t;
  t.con.PlayTune("cac");
  t.con.PlayTune("cac");
  EXPECT_EQ(Notes(t.pc.speaker),
            (std::vector<Note>{{1047, 0}, {1760, 500}, {1047, 1000}, {1047, 1500}, {1760, 2000}, {1047, 2500}}));
  EXPECT_EQ(t.pc.clock.now(), 2937.5);
}

TEST(PlayTune, WaitsForABeepStillSounding) {
  ConsoleOnPc t;
  t.pc.speaker.play(800, 125, 0);
  t.con.PlayTune("c");
  EXPECT_EQ(t.pc.speaker.pending.back().start, 125.0);
  EXPECT_EQ(t.pc.clock.now(), 562.5);
}

}  // namespace
