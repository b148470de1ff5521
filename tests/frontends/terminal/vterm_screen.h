#pragma once
#include <vterm.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// A terminal emulator in the test's own process: bytes go in, and what a terminal would show
// comes out cell by cell (character, colours as 0xRRGGBB or palette index), with the cursor,
// whether it is shown, the alternate screen, the title and the bells rung.
class VtermScreen {
 public:
  VtermScreen(int columns, int rows) : vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
        auto* self = static_cast<VtermScreen*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = val->boolean != 0;
        if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = val->boolean != 0;
        if (prop == VTERM_PROP_TITLE) takeTitle(self->title_, *val);
        return 1;
      };
      c.bell = [](void* user) {
        ++static_cast<VtermScreen*>(user)->bells_;
        return 1;
      };
      c.sb_pushline = [](int, const VTermScreenCell*, void* user) {
        ++static_cast<VtermScreen*>(user)->scrolled_;
        return 1;
      };
      return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_output_set_callback(
        vt_,
        [](const char* s, std::size_t len, void* user) { static_cast<VtermScreen*>(user)->answers_.append(s, len); },
        this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~VtermScreen() { vterm_free(vt_); }
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void resize(int columns, int rows) { vterm_set_size(vt_, rows, columns); }
  int rows() const {
    int rows = 0, columns = 0;
    vterm_get_size(vt_, &rows, &columns);
    return rows;
  }
  // What the emulator answered to the questions in what it was fed (device attributes, status
  // reports), since the last call.
  std::string takeAnswers() { return std::exchange(answers_, std::string()); }

  VTermScreenCell cell(int row, int column) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
    return c;
  }
  char32_t ch(int row, int column) const {
    const char32_t c = cell(row, column).chars[0];
    return c == 0 ? U' ' : c;
  }
  // The colour as the terminal was told it: 0xRRGGBB, or the palette index.
  static std::uint32_t Told(const VTermColor& c) {
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return static_cast<std::uint32_t>(c.rgb.red) << 16 | static_cast<std::uint32_t>(c.rgb.green) << 8 | c.rgb.blue;
  }
  std::uint32_t fg(int row, int column) const { return Told(cell(row, column).fg); }
  std::uint32_t bg(int row, int column) const { return Told(cell(row, column).bg); }

  // One row's characters, ASCII only ('?' for others), trailing blanks removed.
  std::string text(int row) const {
    int columns = 0, rows = 0;
    vterm_get_size(vt_, &rows, &columns);
    std::string line;
    for (int c = 0; c < columns; ++c) {
      const char32_t ch = this->ch(row, c);
      line += ch < 128 ? static_cast<char>(ch) : '?';
    }
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
  }

  VTermPos cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p;
  }
  bool cursorVisible() const { return cursorVisible_; }
  bool altScreen() const { return altScreen_; }
  int bells() const { return bells_; }
  int scrolled() const { return scrolled_; }
  // The window title last set (OSC 2).
  const std::string& title() const { return title_; }

 private:
  // A title set by OSC 2: libvterm from 0.2 on (Debian 13) hands it over in fragments, the
  // first marked initial; 0.1 (Debian 12) whole, as a C string.
  static void takeTitle(std::string& title, const VTermValue& val) {
#if VTERM_VERSION_MAJOR > 0 || VTERM_VERSION_MINOR >= 2
    if (val.string.initial) title.clear();
    if (val.string.str != nullptr) title.append(val.string.str, val.string.len);
#else
    title = val.string != nullptr ? val.string : "";
#endif
  }
  VTerm* vt_;
  VTermScreen* screen_;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  int bells_ = 0;
  int scrolled_ = 0;
  std::string title_;
  std::string answers_;
};
