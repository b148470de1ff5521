#include "frontends/shared/key_script.h"

#include <charconv>
#include <utility>

namespace frontends {

namespace {

std::optional<machine::Key> NamedKey(std::string_view name) {
  static const std::pair<std::string_view, machine::Key> names[] = {
      {"enter", {13, 0x1C}},     {"esc", {27, 0x01}},        {"backspace", {8, 0x0E}},
      {"tab", {9, 0x0F}},        {"ctrl-c", machine::CtrlCKey},       {"ctrl-break", machine::CtrlBreakKey},
      {"up", {0, machine::scan::Up}},     {"down", {0, machine::scan::Down}},  {"left", {0, machine::scan::Left}},
      {"right", {0, machine::scan::Right}},
  };
  for (const auto& [n, k] : names) {
    if (n == name) return k;
  }
  if (name.size() >= 2 && name[0] == 'f') {
    int f = 0;
    auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), f);
    if (ec == std::errc() && end == name.data() + name.size() && f >= 1 && f <= 10 && name[1] != '0') {
      return machine::Key{0, static_cast<std::uint8_t>(machine::scan::F1 + f - 1)};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyScript> KeyScript::Parse(std::string_view text, std::string& error) {
  KeyScript script;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '{') {
      script.items_.push_back({machine::Key{static_cast<std::uint8_t>(c), 0}, 0});
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      script.items_.push_back({machine::Key{'{', 0}, 0});
      ++i;
      continue;
    }
    const std::size_t close = text.find('}', i);
    if (close == std::string_view::npos) {
      error = "key script: '{' at position " + std::to_string(i + 1) + " is not closed (write {{ for a literal {)";
      return std::nullopt;
    }
    const std::string_view name = text.substr(i + 1, close - i - 1);
    if (name.starts_with("idle ")) {
      const std::string_view count = name.substr(5);
      std::uint64_t n = 0;
      auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
      if (count.empty() || ec != std::errc() || end != count.data() + count.size()) {
        error = "key script: bad count in {" + std::string(name) + "}";
        return std::nullopt;
      }
      if (n > 0) script.items_.push_back({machine::Key{}, n});
    } else if (auto k = NamedKey(name)) {
      script.items_.push_back({*k, 0});
    } else {
      error = "key script: unknown key {" + std::string(name) + "}";
      return std::nullopt;
    }
    i = close;
  }
  return script;
}

std::optional<machine::Key> KeyScript::nextForPoll() {
  if (items_.empty()) return std::nullopt;
  Item& front = items_.front();
  if (front.idle > 0) {
    if (--front.idle == 0) items_.pop_front();
    return std::nullopt;
  }
  const machine::Key k = front.key;
  items_.pop_front();
  return k;
}

std::optional<machine::Key> KeyScript::nextForWait() {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (it->idle == 0) {
      const machine::Key k = it->key;
      items_.erase(it);
      return k;
    }
  }
  return std::nullopt;
}

bool KeyScript::usedUp() const {
  for (const Item& item : items_) {
    if (item.idle == 0) return false;
  }
  return true;
}

}  // namespace frontends
