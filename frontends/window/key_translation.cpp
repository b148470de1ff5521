#include "frontends/window/key_translation.h"

namespace frontends::window {

namespace {

bool HasCtrl(Uint16 mod) { return (mod & KMOD_CTRL) != 0; }
// AltGr arrives on some systems as Ctrl+Alt; it types characters and is no Ctrl combination.
bool HasAlt(Uint16 mod) { return (mod & (KMOD_ALT | KMOD_MODE)) != 0; }

Translation FromKeyDown(const SDL_KeyboardEvent& e) {
  const SDL_Keycode sym = e.keysym.sym;
  const Uint16 mod = e.keysym.mod;
  const bool ctrl = HasCtrl(mod);
  const bool alt = HasAlt(mod);
  auto key = [](machine::Key k) { return Translation{{k}, WindowAction::None}; };

  if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0) {
    return {{}, WindowAction::ToggleFullScreen};
  }
  if (sym == SDLK_F12) return {{}, WindowAction::Screenshot};
  if (sym == SDLK_F1) return {{}, WindowAction::Help};
  if (sym == SDLK_F2) return {{}, WindowAction::Lessons};
  if (sym == SDLK_F4 && !alt) return {{}, WindowAction::Mute};
  if (ctrl && !alt && sym == SDLK_c) return {{machine::CtrlCKey}, WindowAction::None};
  if (ctrl && (sym == SDLK_PAUSE || e.keysym.scancode == SDL_SCANCODE_PAUSE)) {
    return {{machine::CtrlBreakKey}, WindowAction::None};
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key(machine::EnterKey);
    case SDLK_BACKSPACE: return key(machine::BackspaceKey);
    case SDLK_ESCAPE: return key(machine::EscKey);
    case SDLK_TAB: return key(machine::TabKey);
    case SDLK_UP: return key(machine::Key{0, machine::scan::Up});
    case SDLK_DOWN: return key(machine::Key{0, machine::scan::Down});
    case SDLK_LEFT: return key(machine::Key{0, machine::scan::Left});
    case SDLK_RIGHT: return key(machine::Key{0, machine::scan::Right});
    case SDLK_HOME: return key(machine::Key{0, machine::scan::Home});
    case SDLK_END: return key(machine::Key{0, machine::scan::End});
    case SDLK_PAGEUP: return key(machine::Key{0, machine::scan::PageUp});
    case SDLK_PAGEDOWN: return key(machine::Key{0, machine::scan::PageDown});
    case SDLK_INSERT: return key(machine::Key{0, machine::scan::Insert});
    case SDLK_DELETE: return key(machine::Key{0, machine::scan::Delete});
    default: break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    return key(machine::Key{0, static_cast<std::uint8_t>(machine::scan::F1 + (sym - SDLK_F1))});
  }
  return {};
}

}  // namespace

Translation KeyTranslator::translate(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) {
    // The text event of a key always follows its key press, so each press decides anew.
    const Uint16 mod = event.key.keysym.mod;
    swallowText_ = HasCtrl(mod) && !HasAlt(mod);
    return FromKeyDown(event.key);
  }
  if (event.type == SDL_TEXTINPUT) {
    Translation t;
    if (swallowText_) {
      swallowText_ = false;
      return t;
    }
    // UTF-8: every byte of a character beyond ASCII is 0x80 or above, so dropping those bytes
    // drops exactly the characters the PC keyboard could not type.
    for (const char* p = event.text.text; *p != '\0'; ++p) {
      const auto c = static_cast<unsigned char>(*p);
      if (c >= 32 && c <= 126) t.keys.push_back(machine::Key{c, 0});
    }
    return t;
  }
  return {};
}

}  // namespace frontends::window
