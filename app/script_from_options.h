#pragma once
#include <optional>
#include <string>

#include "app/options.h"
#include "frontends/shared/key_script.h"

namespace app {

// The keys the program is given before the person at the keyboard: the file of --keys-file,
// then the text of --keys. On a fault returns nothing and sets `error` to one line naming it.
std::optional<frontends::KeyScript> ScriptFromOptions(const Options& options, std::string& error);

}  // namespace app
