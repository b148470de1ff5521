#include "frontends/web/page_speech.h"

#include <emscripten.h>

#include <string>
#include <string_view>

// The page keeps the sentence of a run's end ("end") for the question that follows it, and
// says the others ("start", "key") at once.
EM_JS(void, circulus_page_told, (const char* kind, const char* sentence), {
  if (Module.circulusPage.tell) Module.circulusPage.tell(UTF8ToString(kind), UTF8ToString(sentence));
});

namespace {

// The readouts of the live keys, as a listener is told what each one scales.
struct Spoken {
  std::string_view quantity;
  std::string_view name;
};
constexpr Spoken Quantities[] = {
    {"RSA", "systemic arterial resistance"},
    {"RP", "pulmonary arterial resistance"},
    {"RV", "venous resistance"},
    {"CSA", "systemic arterial compliance"},
    {"CSV", "systemic venous compliance"},
    {"CPA", "pulmonary arterial compliance"},
    {"CPV", "pulmonary venous compliance"},
    {"MR", "right heart slope"},
    {"ML", "left heart slope"},
    {"VT", "systemic venous volume"},
};

std::string NameOf(const chart::LiveAdjustment& a) {
  for (const Spoken& s : Quantities) {
    if (s.quantity == a.quantity) return std::string(s.name);
  }
  return a.name;
}

std::string StartSentence(const chart::RunStarted& r) {
  std::string changes;
  for (const chart::SettingChange& c : r.changes) changes += (changes.empty() ? "" : "; ") + c.text();
  return changes.empty() ? "Run started." : "Run started: " + changes + ".";
}

// "systemic arterial resistance +5 %, now 1.05": the new value in the digits that tell it from
// the old. The volume key adds to the systemic veins, and its readout is the total volume.
std::string KeySentence(const chart::LiveAdjustment& a) {
  const std::string now = chart::NumberChange(a.name, a.from, a.to).to;
  return NameOf(a) + (a.increase ? " +5 %" : " \u22125 %") + (a.quantity == "VT" ? ", total volume now " : ", now ") +
         now;
}

std::string EndSentence(const chart::RunEnded& e, unsigned iterations) {
  std::string_view why = "stopped by S";
  if (e.stop == chart::RunStop::LastSlot) why = "ended at its last step, not steady,";
  if (e.stop == chart::RunStop::SteadyState) why = "ended in a steady state";
  return "Run " + std::string(why) + " after " + std::to_string(iterations) + " iterations; the results table follows.";
}

}  // namespace

namespace frontends::web {

void PageSpeech::take(const chart::SessionEvent& e) {
  if (const auto* s = std::get_if<chart::StepShown>(&e)) {
    slot_ = s->slot;
  } else if (const auto* r = std::get_if<chart::RunStarted>(&e)) {
    circulus_page_told("start", StartSentence(*r).c_str());
  } else if (const auto* a = std::get_if<chart::LiveAdjustment>(&e)) {
    circulus_page_told("key", KeySentence(*a).c_str());
  } else if (const auto* end = std::get_if<chart::RunEnded>(&e)) {
    circulus_page_told("end", EndSentence(*end, slot_).c_str());
  }
}

}  // namespace frontends::web
