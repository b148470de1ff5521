#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

namespace app {

// The few options the web page gives its program (--keys, --keys-file, --save-keys, --record,
// --speed), read without the command-line library, which the page need not carry: `--name
// VALUE` pairs, each option once. Each value is checked and stored as the option table does for
// the command line, with the same messages. On a fault returns nothing and sets `error`.
std::optional<Options> ParsePageOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace app
