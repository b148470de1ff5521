#include "frontends/terminal/key_decoder.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace frontends::terminal {

namespace {

constexpr machine::Key Scan(std::uint8_t scan) { return machine::Key{0, scan}; }
constexpr machine::Key F(int n) { return Scan(static_cast<std::uint8_t>(machine::scan::F1 + n - 1)); }

machine::Key ByteKey(unsigned char b) {
  switch (b) {
    case 13:
    case 10: return machine::EnterKey;
    case 8:
    case 127: return machine::BackspaceKey;
    case 9: return machine::TabKey;
    case 27: return machine::EscKey;
    case machine::CtrlC: return machine::CtrlCKey;
    default: return machine::Key{b, 0};
  }
}

// The key of a final letter: CSI A..D, H, F and the SS3 forms of the arrows, Home, End, F1..F4.
std::optional<machine::Key> LetterKey(char c) {
  switch (c) {
    case 'A': return Scan(machine::scan::Up);
    case 'B': return Scan(machine::scan::Down);
    case 'C': return Scan(machine::scan::Right);
    case 'D': return Scan(machine::scan::Left);
    case 'H': return Scan(machine::scan::Home);
    case 'F': return Scan(machine::scan::End);
    case 'P': return F(1);
    case 'Q': return F(2);
    case 'R': return F(3);
    case 'S': return F(4);
    default: return std::nullopt;
  }
}

// The key of a VT220 "CSI n ~" sequence.
std::optional<machine::Key> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return Scan(machine::scan::Home);
    case 2: return Scan(machine::scan::Insert);
    case 3: return Scan(machine::scan::Delete);
    case 4:
    case 8: return Scan(machine::scan::End);
    case 5: return Scan(machine::scan::PageUp);
    case 6: return Scan(machine::scan::PageDown);
    case 11: return F(1);
    case 12: return F(2);
    case 13: return F(3);
    case 14: return F(4);
    case 15: return F(5);
    case 17: return F(6);
    case 18: return F(7);
    case 19: return F(8);
    case 20: return F(9);
    case 21: return F(10);
    default: return std::nullopt;
  }
}

enum class Parse { Incomplete, Done };

// Parses the sequence at the start of `s` (which begins with Esc). On Done, `length` is the
// number of bytes it takes and `key` its key, if it is one the PC keyboard has.
Parse ParseSequence(std::string_view s, std::size_t& length, std::optional<machine::Key>& key) {
  if (s.size() < 2) return Parse::Incomplete;
  const char kind = s[1];
  if (kind == 'O') {
    if (s.size() < 3) return Parse::Incomplete;
    length = 3;
    key = LetterKey(s[2]);
    return Parse::Done;
  }
  if (kind == '_' || kind == 'P' || kind == ']') {
    // A string the terminal sends (an answer to a question about its images), up to its
    // terminator: no key. Pressed with Alt, these keys give their Esc and key once the moment
    // for the rest has passed.
    for (std::size_t i = 2; i < s.size(); ++i) {
      if (s[i] == '\x07' || (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '\\')) {
        length = s[i] == '\x07' ? i + 1 : i + 2;
        return Parse::Done;
      }
      if (s[i] == '\x1b' && i + 1 == s.size()) break;
    }
    return Parse::Incomplete;
  }
  if (kind != '[') {
    // Esc and a key pressed with Alt, or Esc typed just before it: the Esc alone.
    length = 1;
    key = ByteKey(27);
    return Parse::Done;
  }
  if (s.size() < 3) return Parse::Incomplete;
  if (s[2] == '[') {
    // The Linux console's F1..F5: CSI [ A..E.
    if (s.size() < 4) return Parse::Incomplete;
    length = 4;
    if (s[3] >= 'A' && s[3] <= 'E') key = F(s[3] - 'A' + 1);
    return Parse::Done;
  }
  // CSI parameters (digits and ';'), intermediates, then one final byte 0x40..0x7E.
  std::size_t i = 2;
  while (i < s.size() && static_cast<unsigned char>(s[i]) >= 0x20 && static_cast<unsigned char>(s[i]) < 0x40) ++i;
  if (i >= s.size()) return Parse::Incomplete;
  length = i + 1;
  const char final = s[i];
  // A private marker first: an answer of the terminal (its attributes, its image sizes), no key.
  if (s[2] >= '<' && s[2] <= '?') return Parse::Done;
  if (final == '~') {
    int n = 0;
    // No key has a number of more than two digits: a longer one (from a paste) stays unknown.
    for (std::size_t j = 2; j < i && s[j] >= '0' && s[j] <= '9'; ++j) n = std::min(10 * n + (s[j] - '0'), 1000);
    key = TildeKey(n);
  } else {
    key = LetterKey(final);
  }
  return Parse::Done;
}

}  // namespace

void KeyDecoder::decode(std::vector<machine::Key>& keys) {
  std::size_t i = 0;
  while (i < pending_.size()) {
    const auto b = static_cast<unsigned char>(pending_[i]);
    if (b == 27) {
      std::size_t length = 0;
      std::optional<machine::Key> key;
      if (ParseSequence(std::string_view(pending_).substr(i), length, key) == Parse::Incomplete) break;
      if (key) keys.push_back(*key);
      i += length;
    } else {
      if (b < 0x80) keys.push_back(ByteKey(b));
      ++i;
    }
  }
  pending_.erase(0, i);
}

std::vector<machine::Key> KeyDecoder::feed(std::string_view bytes) {
  std::vector<machine::Key> keys;
  pending_.append(bytes);
  decode(keys);
  // A sequence that never ends is no key: beyond the longest real one it is dropped.
  if (pending_.size() > 64) pending_.clear();
  return keys;
}

std::vector<machine::Key> KeyDecoder::expire() {
  std::vector<machine::Key> keys;
  if (pending_.empty()) return keys;
  // The Esc was typed alone; what followed it is read as typed.
  keys.push_back(ByteKey(27));
  pending_.erase(0, 1);
  decode(keys);
  if (!pending_.empty()) {
    std::vector<machine::Key> more = expire();
    keys.insert(keys.end(), more.begin(), more.end());
  }
  return keys;
}

}  // namespace frontends::terminal
