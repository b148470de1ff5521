#include "frontends/shared/key_script.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

#include "frontends/shared/interrupt.h"
#include "frontends/shared/menu_item_names.h"
#include "machine/gcc_false_positives.h"
#include "machine/shown_text.h"

namespace frontends {

namespace {

// The keys a script names in braces, each with its one name.
constexpr std::pair<std::string_view, machine::Key> Names[] = {
    {"enter", machine::EnterKey},
    {"esc", machine::EscKey},
    {"backspace", machine::BackspaceKey},
    {"tab", machine::TabKey},
    {"ctrl-c", machine::CtrlCKey},
    {"ctrl-break", machine::CtrlBreakKey},
    {"up", {0, machine::scan::Up}},
    {"down", {0, machine::scan::Down}},
    {"left", {0, machine::scan::Left}},
    {"right", {0, machine::scan::Right}},
    {"home", {0, machine::scan::Home}},
    {"end", {0, machine::scan::End}},
    {"page-up", {0, machine::scan::PageUp}},
    {"page-down", {0, machine::scan::PageDown}},
    {"insert", {0, machine::scan::Insert}},
    {"delete", {0, machine::scan::Delete}},
    {"space", {' ', 0}},
    {"hash", {'#', 0}},
};

template <typename T>
bool DecimalDigits(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

std::optional<machine::Key> NamedKey(std::string_view name) {
  for (const auto& [n, k] : Names) {
    if (n == name) return k;
  }
  if (name.size() >= 2 && name[0] == 'f') {
    int f = 0;
    if (DecimalDigits(name.substr(1), f) && f >= 1 && f <= 10 && name[1] != '0') {
      return machine::Key{0, static_cast<std::uint8_t>(machine::scan::F1 + f - 1)};
    }
  }
  // Any key at all, as the PC's keyboard gives it: "{key CODE SCAN}".
  if (name.starts_with("key ")) {
    const std::string_view codes = name.substr(4);
    const std::size_t blank = codes.find(' ');
    std::uint8_t code = 0, scan = 0;
    if (blank != std::string_view::npos && DecimalDigits(codes.substr(0, blank), code) &&
        DecimalDigits(codes.substr(blank + 1), scan)) {
      return machine::Key{code, scan};
    }
  }
  return std::nullopt;
}

bool IsLayoutSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trimmed(std::string_view text) {
  while (!text.empty() && IsLayoutSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsLayoutSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::string KeyScript::Spelling(machine::Key key) {
  if (key.scan == 0 && key.code > ' ' && key.code < 0x7F && key.code != '#') {
    return key.code == '{' ? "{{" : std::string(1, static_cast<char>(key.code));
  }
  for (const auto& [n, k] : Names) {
    CIRCULUS_GCC12_RESTRICT_BEGIN
    if (k == key) return "{" + std::string(n) + "}";
    CIRCULUS_GCC12_RESTRICT_END
  }
  if (key.code == 0 && key.scan >= machine::scan::F1 && key.scan < machine::scan::F1 + 10) {
    return "{f" + std::to_string(key.scan - machine::scan::F1 + 1) + "}";
  }
  return "{key " + std::to_string(key.code) + " " + std::to_string(key.scan) + "}";
}

// The characters of a script together with where each stood in its source, so that a fault is
// told at its line and column, and the captions that stand between them.
struct KeyScript::Located {
  std::string chars;
  std::vector<std::pair<std::size_t, std::size_t>> where;  // line, column (from 1)
  std::vector<std::pair<std::size_t, std::string>> captions;  // before chars[first], its text
};

namespace {

// The keys or marks one brace gives (its NAME, between the braces), or false with the problem.
template <typename Items>
bool ParseBrace(std::string_view name, Items& items, std::string& problem) {
  if (name.starts_with("idle ")) {
    std::uint64_t n = 0;
    if (!DecimalDigits(name.substr(5), n)) {
      problem = "bad count in {" + machine::ShownText(name) + "}";
      return false;
    }
    if (n > 0) items.push_back({machine::Key{}, n});
  } else if (name == "wait") {
    items.push_back({machine::Key{}, 0, true});
  } else if (name == "pause") {
    items.push_back({machine::Key{}, 0, false, false, true});
  } else if (name.starts_with("item ")) {
    const auto number = MenuItemNumber(name.substr(5));
    if (!number) {
      problem =
          "no menu item is named '" + machine::ShownText(name.substr(5)) + "' (circulus --lesson-syntax names them)";
      return false;
    }
    for (char digit : std::to_string(*number)) items.push_back({machine::Key{static_cast<std::uint8_t>(digit), 0}});
    items.push_back({machine::EnterKey});
  } else if (auto k = NamedKey(name)) {
    items.push_back({*k});
  } else {
    problem = "unknown key {" + machine::ShownText(name) + "}";
    return false;
  }
  return true;
}

}  // namespace

std::optional<KeyScript> KeyScript::ParseLocated(const Located& source, std::string& problem, std::size_t& at) {
  const std::string& text = source.chars;
  KeyScript script;
  std::size_t caption = 0;
  auto captionsBefore = [&](std::size_t i) {
    for (; caption < source.captions.size() && source.captions[caption].first <= i; ++caption) {
      script.captions_.push_back(source.captions[caption].second);
      script.items_.push_back({});
      script.items_.back().caption = static_cast<std::uint32_t>(script.captions_.size());
    }
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    captionsBefore(i);
    const char c = text[i];
    if (c != '{') {
      script.items_.push_back({machine::Key{static_cast<std::uint8_t>(c), 0}});
      continue;
    }
    at = i;
    if (i + 1 < text.size() && text[i + 1] == '{') {
      script.items_.push_back({machine::Key{'{', 0}});
      ++i;
      continue;
    }
    // A brace closes on the line it opens on.
    auto onItsLine = [&](std::size_t k) { return k < text.size() && source.where[k].first == source.where[i].first; };
    std::size_t close = i + 1;
    while (onItsLine(close) && text[close] != '}') ++close;
    if (!onItsLine(close)) {
      problem = "'{' is not closed (write {{ for a literal {)";
      return std::nullopt;
    }
    if (!ParseBrace(std::string_view(text).substr(i + 1, close - i - 1), script.items_, problem)) return std::nullopt;
    i = close;
  }
  captionsBefore(text.size());
  script.marksLeft_ = static_cast<std::size_t>(std::count_if(script.items_.begin(), script.items_.end(),
                                                             [](const Item& t) { return t.pause || t.caption > 0; }));
  return script;
}

std::optional<KeyScript> KeyScript::Parse(std::string_view text, std::string& error) {
  Located source;
  source.chars = std::string(text);
  for (std::size_t i = 0; i < text.size(); ++i) source.where.emplace_back(1, i + 1);
  std::string problem;
  std::size_t at = 0;
  auto script = ParseLocated(source, problem, at);
  if (!script) error = "key script, position " + std::to_string(at + 1) + ": " + problem;
  return script;
}

// A caption line of a file: the lines of one caption follow each other with no key between them
// (comments and blank lines may stand between), and are joined into one text.
void KeyScript::AddCaption(Located& source, std::string text) {
  auto& captions = source.captions;
  if (captions.empty() || captions.back().first != source.chars.size()) {
    captions.emplace_back(source.chars.size(), std::move(text));
  } else if (!text.empty()) {
    std::string& joined = captions.back().second;
    joined += joined.empty() ? text : " " + text;
  }
}

std::optional<KeyScript> KeyScript::ParseFile(std::string_view text, const std::string& name, std::string& error) {
  Located source;
  std::string title;
  bool titled = false;
  std::size_t line = 1;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view content = text.substr(start, end - start);
    const std::size_t hash = content.find('#');
    std::size_t first = 0;
    while (first < content.size() && IsLayoutSpace(content[first])) ++first;
    const bool captioned = hash != std::string_view::npos && content.substr(hash + 1).starts_with(':');
    if (!captioned && !titled && hash == first && hash != std::string_view::npos) {
      titled = true;
      title = Trimmed(content.substr(hash + 1));
    }
    content = content.substr(0, hash);
    first = std::min(first, content.size());
    std::size_t last = content.size();
    while (last > first && IsLayoutSpace(content[last - 1])) --last;
    for (std::size_t i = first; i < last; ++i) {
      source.chars.push_back(content[i]);
      source.where.emplace_back(line, i + 1);
    }
    if (captioned) AddCaption(source, Trimmed(text.substr(start + hash + 2, end - start - hash - 2)));
    ++line;
    start = end + 1;
  }
  std::string problem;
  std::size_t at = 0;
  auto script = ParseLocated(source, problem, at);
  if (script) script->title_ = std::move(title);
  if (!script) {
    error = name + ":" + std::to_string(source.where[at].first) + ":" + std::to_string(source.where[at].second) + ": " +
            problem;
  }
  return script;
}

namespace {

// True once `fd` (a pipe or a device) has bytes or its end; false once a signal is noted. A FIFO
// no writer has opened yet reads as ended: its poll waits for the writer.
bool WaitReadable(int fd) {
  for (;;) {
    if (InterruptSignal() != 0) return false;
    pollfd fds[2] = {{fd, POLLIN, 0}, {InterruptWakeFd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, -1);
    if ((ready > 0 && fds[0].revents != 0) || (ready < 0 && errno != EINTR)) return true;
  }
}

}  // namespace

std::optional<KeyScript> KeyScript::Load(const std::string& path, std::string& error) {
  // Far beyond any lesson, and a bound on what a wrong file (a device, a log) costs.
  constexpr std::size_t MaxBytes = std::size_t{16} << 20;
  const auto refuse = [&](const std::string& why) -> std::optional<KeyScript> {
    error = "cannot read " + path + ": " + why;
    return std::nullopt;
  };
  // Not blocking, so that a FIFO without a writer yet is waited for where a signal is seen.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return refuse(std::strerror(errno));
  std::string text;
  struct stat st {};
  int failure = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  bool tooLong = false;
  char chunk[64 * 1024];
  while (failure == 0) {
    if (!S_ISREG(st.st_mode) && !WaitReadable(fd)) failure = EINTR;
    const ssize_t n = failure != 0 ? -1 : ::read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      // A signal that ends the program ends the reading too (a pipe may never be written).
      if (failure == 0 && ((errno != EINTR && errno != EAGAIN) || InterruptSignal() != 0)) failure = errno;
      continue;
    }
    if (text.size() + static_cast<std::size_t>(n) > MaxBytes) {
      tooLong = true;
      break;
    }
    text.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (failure != 0) return refuse(std::strerror(failure));
  if (tooLong) return refuse("longer than 16 MiB, which no lesson is");
  // A line of a lesson is a few keys and a comment; a message repeats no more of one than this.
  constexpr std::size_t MaxLineBytes = 64 * 1024;
  std::size_t line = 1;
  for (std::size_t at = 0; at < text.size(); ++line) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (end - at > MaxLineBytes) {
      error = path + ":" + std::to_string(line) + ": a line longer than " + std::to_string(MaxLineBytes) + " bytes";
      return std::nullopt;
    }
    at = end + 1;
  }
  return ParseFile(text, path, error);
}

void KeyScript::append(KeyScript other) {
  if (title_.empty()) title_ = std::move(other.title_);
  const auto offset = static_cast<std::uint32_t>(captions_.size());
  for (std::size_t i = other.front_; i < other.items_.size(); ++i) {
    Item item = other.items_[i];
    if (item.caption > 0) item.caption += offset;
    if (!item.gone && (item.pause || item.caption > 0)) ++marksLeft_;
    items_.push_back(item);
  }
  for (std::string& text : other.captions_) captions_.push_back(std::move(text));
}

std::size_t KeyScript::nextKey() const {
  key_ = std::max(key_, wait_);
  auto notKey = [](const Item& t) { return t.gone || t.idle > 0 || t.hold || t.pause || t.caption > 0; };
  while (key_ < items_.size() && notKey(items_[key_])) ++key_;
  return key_;
}

bool KeyScript::passMark(Item& item, std::size_t at) {
  if (item.pause) pauseAt_ = at;
  if (item.caption == 0) return false;
  caption_ = item.caption;
  ++captionCount_;
  item.gone = true;
  --marksLeft_;
  return true;
}

const std::string& KeyScript::caption() const {
  static const std::string none;
  return caption_ == 0 ? none : captions_[caption_ - 1];
}

void KeyScript::goOn() {
  if (!paused()) return;
  items_[pauseAt_].gone = true;
  --marksLeft_;
  pauseAt_ = NoPause;
}

std::optional<machine::Key> KeyScript::nextForPoll() {
  while (front_ < items_.size() && (items_[front_].gone || passMark(items_[front_], front_))) ++front_;
  wait_ = std::max(wait_, front_);
  if (front_ == items_.size()) return std::nullopt;
  Item& item = items_[front_];
  if (item.hold || item.pause) return std::nullopt;
  if (item.idle > 0) {
    if (--item.idle == 0) {
      item.gone = true;
      ++front_;
    }
    return std::nullopt;
  }
  ++front_;
  wait_ = std::max(wait_, front_);
  return item.key;
}

void KeyScript::reachForWait() {
  // The program waits for a key: the holds before the next key have done their work, and the
  // idle stretches stay for the polls.
  for (; wait_ < items_.size(); ++wait_) {
    Item& item = items_[wait_];
    if (item.gone || item.idle > 0 || passMark(item, wait_)) continue;
    if (!item.hold) return;  // a key, or a pause
    item.gone = true;
  }
}

std::optional<machine::Key> KeyScript::nextForWait() {
  reachForWait();
  if (wait_ == items_.size() || items_[wait_].pause) return std::nullopt;
  Item& item = items_[wait_++];
  item.gone = true;
  return item.key;
}

// Looks past holds without releasing them, so polls stay held back after a peek.
std::optional<machine::Key> KeyScript::peekForWait() const {
  const std::size_t k = nextKey();
  if (k == items_.size()) return std::nullopt;
  return items_[k].key;
}

}  // namespace frontends
