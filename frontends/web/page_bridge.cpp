#include "frontends/web/page_bridge.h"

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "frontends/shared/key_log.h"
#include "machine/screen_text.h"
#include "machine/shown_text.h"

// The page's side of each call lives in circulus_page.js (Module.circulusPage); these stubs only
// carry the arguments across.

EM_JS(void, circulus_page_present, (const std::uint32_t* pixels, int width, int height),
      { Module.circulusPage.present(HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height), width, height); });

EM_JS(void, circulus_page_tone, (int frequency, double delayMs, double durationMs),
      { Module.circulusPage.tone(frequency, delayMs, durationMs); });

EM_JS(int, circulus_page_take_key, (), { return Module.circulusPage.takeKey(); });

// Sleeps through Asyncify: the program's stack is put aside and the browser runs until the page
// wakes it (a key) or the timer does.
EM_JS(void, circulus_page_wait, (double ms),
      { Asyncify.handleSleep(function(wakeUp) { Module.circulusPage.waitForKeyOr(ms, wakeUp); }); });

EM_JS(void, circulus_page_running, (), { Module.circulusPage.running(); });

EM_JS(void, circulus_page_script_done, (), { Module.circulusPage.scriptDone(); });

// (A page without these shows no more than before.)
EM_JS(void, circulus_page_lesson_playing, (const char* title), {
  if (Module.circulusPage.lessonPlaying) Module.circulusPage.lessonPlaying(UTF8ToString(title));
});

EM_JS(void, circulus_page_lesson_left, (), {
  if (Module.circulusPage.lessonLeft) Module.circulusPage.lessonLeft();
});

EM_JS(void, circulus_page_end, (int status, const char* message),
      { Module.circulusPage.ended(status, UTF8ToString(message)); });

namespace {
const machine::Adapter* exposed = nullptr;
// The screen the program ended on, once it has: its text and mode.
std::string keptText;
int keptMode = -1;
}  // namespace

// Called by the page at any time, also while the program sleeps: neither may yield.
extern "C" {

// The 25 rows of the screen as text, one line each, as the headless --screen writes them.
EMSCRIPTEN_KEEPALIVE const char* circulus_screen_text() {
  static std::string text;
  text = exposed ? machine::ScreenText(*exposed) : keptText;
  return text.c_str();
}

// The session's keys so far, as a key script that plays it again; empty while none are kept.
EMSCRIPTEN_KEEPALIVE const char* circulus_saved_keys() {
  static std::string text;
  const frontends::KeyLog* log = frontends::KeyLog::Listening();
  text = log ? log->text() : "";
  return text.c_str();
}

// The row of the shown cursor (a number prompt waits there), 0 while the cursor is hidden.
EMSCRIPTEN_KEEPALIVE int circulus_screen_cursor() {
  if (!exposed || !exposed->cursorVisible()) return 0;
  return exposed->cursorRow();
}

// Outside text (a link's value, a lesson's title, a message that repeats them) made safe to show
// on the page's status line: one line, no control characters, cut at the usual length. The page
// reads UTF-8.
EMSCRIPTEN_KEEPALIVE const char* circulus_shown_text(const char* text) {
  static std::string shown;
  shown = machine::ShownText(text, machine::ShownTextChars, true);
  return shown.c_str();
}

// 0 text, 1 the 320 x 200 picture mode, 2 the 640 x 200 mode; -1 before the program starts.
EMSCRIPTEN_KEEPALIVE int circulus_screen_mode() { return exposed ? static_cast<int>(exposed->mode()) : keptMode; }

}  // extern "C"

namespace frontends::web {

void ExposeScreen(const machine::Adapter* adapter) { exposed = adapter; }

void KeepLastScreen(const machine::Adapter& adapter) {
  keptText = machine::ScreenText(adapter);
  keptMode = static_cast<int>(adapter.mode());
  exposed = nullptr;
}

void PresentImage(const machine::RgbImage& image) {
  circulus_page_present(image.pixels.data(), image.width, image.height);
}

void PlayTone(int frequency, double delayMs, double durationMs) { circulus_page_tone(frequency, delayMs, durationMs); }

std::optional<machine::Key> TakePageKey() {
  const int k = circulus_page_take_key();
  if (k < 0) return std::nullopt;
  return machine::Key{static_cast<std::uint8_t>(k & 0xFF), static_cast<std::uint8_t>(k >> 8)};
}

void YieldUntilKeyOr(double ms) { circulus_page_wait(ms); }

void ShowRunning() { circulus_page_running(); }

void ShowScriptDone() { circulus_page_script_done(); }

// The page's status line shows the lesson's title as text: nothing from its file beyond that.
void ShowLessonPlaying(const std::string& title) {
  circulus_page_lesson_playing(machine::ShownText(title, machine::ShownTextChars, true).c_str());
}

void ShowLessonLeft() { circulus_page_lesson_left(); }

void ShowEnd(int status, const std::string& message) { circulus_page_end(status, message.c_str()); }

}  // namespace frontends::web
