#include "app/saved_session.h"

#include <memory>
#include <optional>
#include <string_view>

#include "app/setting_changes.h"
#include "screens/results_screen.h"

namespace app {

namespace {

// The menu asks for an item: its question stands from column 1 of row 23.
bool MenuAsks(const machine::Adapter& adapter) {
  const std::string_view prompt = screens::MenuPrompt;
  for (std::size_t i = 0; i < prompt.size(); ++i) {
    if (adapter.cell(23, static_cast<int>(i) + 1) != static_cast<unsigned char>(prompt[i])) return false;
  }
  return true;
}

}  // namespace

void KeepSessionKeys(Program& p, frontends::KeyLog& log) {
  log.listen(p.pc);
  // What a run ended with: the results screen's changes are told against it.
  auto ended = std::make_shared<std::optional<RunSettings>>();
  auto polled = std::make_shared<bool>(true);
  log.menuAsks = [&p] { return MenuAsks(p.pc.adapter); };
  log.runChanges = [&p, ended] {
    std::vector<std::string> lines;
    if (*ended) {
      for (const chart::SettingChange& c : ChangesBetween(**ended, RunSettings::Of(p.model(), p.menu()))) {
        lines.push_back(c.text());
      }
    }
    return lines;
  };
  p.pc.keyRead = [&p, ended, polled, logged = p.pc.keyRead](std::optional<machine::Key> key, bool blocking) {
    if (blocking && *polled) *ended = RunSettings::Of(p.model(), p.menu());
    *polled = !blocking;
    logged(key, blocking);
  };
}

}  // namespace app
