#pragma once
#include <optional>
#include <string>

#include "machine/adapter.h"
#include "machine/keyboard.h"
#include "machine/screen_render.h"

namespace frontends::web {

// The few things the page does for the program, each one call into the page's script
// (circulus_page.js), which owns the canvas, the key events and the audio.

// Draws the screen on the canvas, at its own pixel size; the page stretches it to 4:3.
void PresentImage(const machine::RgbImage& image);
// Queues a square-wave tone `delayMs` from now; the page drops it while sound is not started.
void PlayTone(int frequency, double delayMs, double durationMs);
// The next key the page has taken from the keyboard, if any.
std::optional<machine::Key> TakePageKey();
// Yields to the browser until a key reaches the page or `ms` have passed (< 0: only a key).
void YieldUntilKeyOr(double ms);
// Tells the page the program has started its run of the keys of a link (or of none).
void ShowRunning();
// Tells the page that the keys of the link have all been given: the student carries on.
void ShowScriptDone();
// Tells the page that the lesson (its title, which may be empty) has begun to play.
void ShowLessonPlaying(const std::string& title);
// Tells the page that a key typed by the student ended the lesson, which was left there.
void ShowLessonLeft();
// Tells the page why nothing started, or how the program ended (status 0: a plain end).
void ShowEnd(int status, const std::string& message);

// The screen the page may read (its text, for tests and for copying); nullptr: none.
void ExposeScreen(const machine::Adapter* adapter);
// The program has ended: the page keeps reading the screen it ended on, and no longer the PC's.
void KeepLastScreen(const machine::Adapter& adapter);

}  // namespace frontends::web
