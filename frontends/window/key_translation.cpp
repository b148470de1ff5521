#include "frontends/window/key_translation.h"

namespace frontends::window {

namespace {

// The PC's enhanced keyboard: F12 is scan code 0x86, Alt+F1..Alt+F10 are 0x68..0x71.
constexpr int F12Scan = 0x86;
constexpr int AltF1Scan = 0x68;

bool HasCtrl(Uint16 mod) { return (mod & KMOD_CTRL) != 0; }
// AltGr arrives on some systems as Ctrl+Alt; it types characters and is no Ctrl combination.
bool HasAlt(Uint16 mod) { return (mod & (KMOD_ALT | KMOD_MODE)) != 0; }

// The PC's keys for function keys: F1..F10 and F12 (F11, which window managers keep for
// themselves, the PC's first keyboards did not have); with Alt, F1..F10 are keys of their own.
std::vector<machine::Key> FunctionKey(SDL_Keycode sym, bool alt) {
  auto scan = [](int s) { return std::vector{machine::Key{0, static_cast<std::uint8_t>(s)}}; };
  if (sym == SDLK_F12) return scan(F12Scan);
  if (sym < SDLK_F1 || sym > SDLK_F10) return {};
  return scan((alt ? AltF1Scan : machine::scan::F1) + (sym - SDLK_F1));
}

std::vector<machine::Key> FromKeyDown(const SDL_KeyboardEvent& e) {
  const SDL_Keycode sym = e.keysym.sym;
  const Uint16 mod = e.keysym.mod;
  const bool ctrl = HasCtrl(mod);
  const bool alt = HasAlt(mod);
  using Keys = std::vector<machine::Key>;

  if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0) {
    return {machine::Key{0, machine::EnterKey.scan}};  // Alt+Enter: Enter's scan, no character
  }
  if (ctrl && !alt && sym == SDLK_c) return {machine::CtrlCKey};
  if (ctrl && (sym == SDLK_PAUSE || e.keysym.scancode == SDL_SCANCODE_PAUSE)) return {machine::CtrlBreakKey};
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Keys{machine::EnterKey};
    case SDLK_BACKSPACE: return Keys{machine::BackspaceKey};
    case SDLK_ESCAPE: return Keys{machine::EscKey};
    case SDLK_TAB: return Keys{machine::TabKey};
    case SDLK_UP: return Keys{{0, machine::scan::Up}};
    case SDLK_DOWN: return Keys{{0, machine::scan::Down}};
    case SDLK_LEFT: return Keys{{0, machine::scan::Left}};
    case SDLK_RIGHT: return Keys{{0, machine::scan::Right}};
    case SDLK_HOME: return Keys{{0, machine::scan::Home}};
    case SDLK_END: return Keys{{0, machine::scan::End}};
    case SDLK_PAGEUP: return Keys{{0, machine::scan::PageUp}};
    case SDLK_PAGEDOWN: return Keys{{0, machine::scan::PageDown}};
    case SDLK_INSERT: return Keys{{0, machine::scan::Insert}};
    case SDLK_DELETE: return Keys{{0, machine::scan::Delete}};
    default: return FunctionKey(sym, alt);
  }
}

}  // namespace

std::vector<machine::Key> KeyTranslator::translate(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) {
    // The text event of a key always follows its key press, so each press decides anew.
    const Uint16 mod = event.key.keysym.mod;
    swallowText_ = HasCtrl(mod) && !HasAlt(mod);
    return FromKeyDown(event.key);
  }
  if (event.type == SDL_TEXTINPUT) {
    std::vector<machine::Key> keys;
    if (swallowText_) {
      swallowText_ = false;
      return keys;
    }
    // UTF-8: every byte of a character beyond ASCII is 0x80 or above, so dropping those bytes
    // drops exactly the characters the PC keyboard could not type.
    for (const char* p = event.text.text; *p != '\0'; ++p) {
      const auto c = static_cast<unsigned char>(*p);
      if (c >= 32 && c <= 126) keys.push_back(machine::Key{c, 0});
    }
    return keys;
  }
  return {};
}

}  // namespace frontends::window
