#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontends/window/key_translation.h"

namespace {

using frontends::window::KeyTranslator;
using frontends::window::WindowAction;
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
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

struct Case {
  const char* what;
  std::vector<SDL_Event> events;
  std::vector<Key> keys;
  WindowAction lastAction = WindowAction::None;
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
      {"Alt+Enter is the window's", {Down(SDLK_RETURN, KMOD_LALT)}, {}, WindowAction::ToggleFullScreen},
      {"F12 is the window's", {Down(SDLK_F12)}, {}, WindowAction::Screenshot},
      {"F1 is the window's help", {Down(SDLK_F1)}, {}, WindowAction::Help},
      {"F2 is the window's lessons", {Down(SDLK_F2)}, {}, WindowAction::Lessons},
      {"F4 is the window's sound", {Down(SDLK_F4)}, {}, WindowAction::Mute},
  };
  for (const Case& c : cases) {
    KeyTranslator t;
    std::vector<Key> keys;
    WindowAction action = WindowAction::None;
    for (const SDL_Event& e : c.events) {
      const auto out = t.translate(e);
      keys.insert(keys.end(), out.keys.begin(), out.keys.end());
      action = out.action;
    }
    EXPECT_EQ(keys, c.keys) << c.what;
    EXPECT_EQ(action, c.lastAction) << c.what;
  }
}

}  // namespace
