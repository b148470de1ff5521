#include <algorithm>
#include <cctype>

#include "console/text_console.h"

namespace console {

namespace {

// A quarter note at 120 quarter notes a minute; it sounds for seven eighths of that.
constexpr double NoteMilliseconds = 500;
constexpr double SoundingMilliseconds = 437.5;

// The tune scale's fourth octave: the top octave's pitches (C 4186 Hz ... B 7902 Hz) divided by
// four and rounded to whole hertz, halves up. 0 for what is no note letter.
int NoteHertz(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'C': return 1047;
    case 'D': return 1175;
    case 'E': return 1319;
    case 'F': return 1397;
    case 'G': return 1568;
    case 'A': return 1760;
    case 'B': return 1976;
    default: return 0;
  }
}

}  // namespace

void TextConsole::PlayTune(std::string_view notes) {
  // When the note before has finished, silence included: the last note of an earlier tune is
  // a note before too, so its closing eighth is waited out like any other.
  double previousEnd = std::max(pc_.clock.now(), tuneFinished_);
  double lastSounded = pc_.clock.now();
  for (char letter : notes) {
    const int hertz = NoteHertz(letter);
    if (hertz == 0) continue;
    pc_.waitUntil(previousEnd);
    // The speaker starts the note once anything still queued (a beep) has ended.
    lastSounded = pc_.speaker.play(hertz, SoundingMilliseconds, pc_.clock.now());
    previousEnd = lastSounded + (NoteMilliseconds - SoundingMilliseconds);
  }
  // Back to the program once the last note has sounded; its silent eighth runs on.
  tuneFinished_ = previousEnd;
  pc_.waitUntil(lastSounded);
}

}  // namespace console
