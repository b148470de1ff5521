// Writes the manual page's SYNOPSIS, in man macros, from the program's option table, so that
// the page shows the ways of calling the program that --help shows: manual_synopsis
#include <cstdio>
#include <string>

#include "app/options.h"
#include "machine/gcc_false_positives.h"

namespace {

// A word of the page's source: every hyphen written \-, so that it prints as a hyphen.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '-') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // The headless step limit, which the page names where it describes --max-steps.
  if (argc == 2 && std::string(argv[1]) == "--step-limit") {
    std::printf("%llu\n", static_cast<unsigned long long>(app::HeadlessStepLimit));
    return 0;
  }
  std::string page;
  for (const app::SynopsisForm& form : app::Synopsis()) {
    page += ".SY circulus\n";
    for (std::size_t i = 0; i < form.words.size(); ++i) {
      const app::SynopsisWord& w = form.words[i];
      if (form.alternatives && i > 0) page += "|\n";
      if (w.optional) {
        CIRCULUS_GCC12_RESTRICT_BEGIN
        page += ".OP " + Roff(w.option) + (w.value.empty() ? "" : " " + Roff(w.value)) + "\n";
        CIRCULUS_GCC12_RESTRICT_END
      } else if (w.value.empty()) {
        page += ".B " + Roff(w.option) + "\n";
      } else {
        page += ".BI " + Roff(w.option) + " \" " + Roff(w.value) + "\"\n";
      }
    }
    page += ".YS\n";
  }
  if (std::fputs(page.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
    std::perror("manual_synopsis");
    return 1;
  }
  return 0;
}
