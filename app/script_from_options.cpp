/*
 * Joins the options' key sources into one script, giving up at the first that fails.
 */
#include "app/script_from_options.h"

namespace app {

std::optional<frontends::KeyScript> ScriptFromOptions(const Options& o, std::string& error) {
  frontends::KeyScript script;
  if (o.keysFile) {
    auto lesson = frontends::KeyScript::Load(*o.keysFile, error);
    if (!lesson) return std::nullopt;
    script.append(std::move(*lesson));
  }
  if (o.keys) {
    auto keys = frontends::KeyScript::Parse(*o.keys, error);
    if (!keys) return std::nullopt;
    script.append(std::move(*keys));
  }
  // Still an empty script when neither option is given, since nullopt means a fault.
  return script;
}

}  // namespace app
