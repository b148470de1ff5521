#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontends/window/key_translation.h"

namespace {

using frontends::window::KeyTranslator;
using machine::Key;

SDL_Event Down(SDL_Keycode sym, Uint16 mod = KMOD_NONE, SDL_Scancode code = SDL_SCANCODE_UNKNOWN) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.keysym.scancode = code;
  return e;
}

SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event starts out zeroed and the last byte is never written, so the text stays terminated
  // even when it is cut.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

struct Case {
  const char* what;
  std::vector<SDL_Event> events;
  std::vector<Key> keys;
};

TEST(KeyTranslation, EventsGiveThePcKeys) {
  const Case cases[] = {
      {"Enter, keypad Enter", {Down(SDLK_RETURN), Down(SDLK_KP_ENTER)}, {{13, 0x1C}, {13, 0x1C}}},
      {"Backspace, Esc, Tab",
       {Down(SDLK_BACKSPACE), Down(SDLK_ESCAPE), Down(SDLK_TAB)},
       {{8, 0x0E}, {27, 0x01}, {9, 0x0F}}},
      {"cursor keys",
       {Down(SDLK_UP), Down(SDLK_DOWN), Down(SDLK_LEFT), Down(SDLK_RIGHT)},
       {{0, 0x48}, {0, 0x50}, {0, 0x4B}, {0, 0x4D}}},
      {"F3 and F10; F11 is no PC key", {Down(SDLK_F3), Down(SDLK_F10), Down(SDLK_F11)}, {{0, 0x3D}, {0, 0x44}}},
      {"a letter comes from its text only",
       {Down(SDLK_s), Text("s"), Down(SDLK_s, KMOD_LSHIFT), Text("S")},
       {{'s', 0}, {'S', 0}}},
      {"printable ASCII ends", {Text(" "), Text("~")}, {{' ', 0}, {'~', 0}}},
      {"characters beyond ASCII are dropped",
       {Text("\xC3\xA9"), Text("a\xE2\x82\xAC"
                               "b")},
       {{'a', 0}, {'b', 0}}},
      {"Ctrl+C is code 3 and no 'c'", {Down(SDLK_c, KMOD_LCTRL), Text("c")}, {machine::CtrlCKey}},
      {"Ctrl+C without a text event leaves the next letter alone",
       {Down(SDLK_c, KMOD_LCTRL), Down(SDLK_x), Text("x")},
       {machine::CtrlCKey, {'x', 0}}},
      {"Ctrl+C repeated",
       {Down(SDLK_c, KMOD_RCTRL), Text("c"), Down(SDLK_c, KMOD_RCTRL), Text("c")},
       {machine::CtrlCKey, machine::CtrlCKey}},
      {"Ctrl+Break", {Down(SDLK_PAUSE, KMOD_LCTRL, SDL_SCANCODE_PAUSE)}, {machine::CtrlBreakKey}},
      {"Pause alone is nothing", {Down(SDLK_PAUSE, KMOD_NONE, SDL_SCANCODE_PAUSE)}, {}},
      {"Ctrl+S types no 's'", {Down(SDLK_s, KMOD_LCTRL), Text("s")}, {}},
      {"AltGr (Ctrl+Alt) still types", {Down(SDLK_q, KMOD_LCTRL | KMOD_RALT), Text("@")}, {{'@', 0}}},
      // The front-ends' own keys come as the PC gives them, to be told apart by their table.
      {"Alt+Enter: Enter's scan without a character", {Down(SDLK_RETURN, KMOD_LALT)}, {{0, 0x1C}}},
      {"F1, F2, F4 and F12",
       {Down(SDLK_F1), Down(SDLK_F2), Down(SDLK_F4), Down(SDLK_F12)},
       {{0, 0x3B}, {0, 0x3C}, {0, 0x3E}, {0, 0x86}}},
      {"Alt+F4 (the window manager's close) is no F4", {Down(SDLK_F4, KMOD_LALT)}, {{0, 0x6B}}},
  };
  for (const Case& c : cases) {
    KeyTranslator t;
    std::vector<Key> keys;
    for (const SDL_Event& e : c.events) {
      const auto out = t.translate(e);
      keys.insert(keys.end(), out.begin(), out.end());
    }
    EXPECT_EQ(keys, c.keys) << c.what;
  }
}

}  // namespace
