#include "app/setting_changes.h"

#include <cmath>
#include <cstdio>

namespace app {

namespace {

// The parameters a person changes, with the short names a slide can carry and the label of the
// picture's readout where a live key scales them.
struct Named {
  const char* name;
  core::Real core::ParameterTable::*member;
  const char* readout;
};
const Named Parameters[] = {
    {"right slope", &core::ParameterTable::SlopeR, "MR"},
    {"right intercept", &core::ParameterTable::InterceptR, ""},
    {"right max", &core::ParameterTable::MaxRCO, ""},
    {"left slope", &core::ParameterTable::SlopeL, "ML"},
    {"left intercept", &core::ParameterTable::InterceptL, ""},
    {"left max", &core::ParameterTable::MaxLCO, ""},
    {"C pul art", &core::ParameterTable::CPA, "CPA"},
    {"C pul vein", &core::ParameterTable::CPV, "CPV"},
    {"C sys art", &core::ParameterTable::CSA, "CSA"},
    {"C sys vein", &core::ParameterTable::CSV, "CSV"},
    {"R sys art", &core::ParameterTable::RSA, "RSA"},
    {"R pul art", &core::ParameterTable::RP, "RP"},
    {"R sys vein", &core::ParameterTable::RV, "RV"},
    {"unstressed volume", &core::ParameterTable::VU, ""},
    {"heart rate", &core::ParameterTable::HR, ""},
};
// The receptor rows and output columns of the reflex table, as the menu and the editor name them.
const char* const Receptors[] = {"RCSP", "LCSP", "CSP", "AAP", "RAP", "LAP", "PAP", "row 7", "RVP", "LVP"};
const char* const Outputs[] = {"R sys art", "R pul art",  "R sys vein",    "C sys art", "C sys vein",
                               "C pul art", "C pul vein", "contractility", "heart rate"};

bool Same(core::Real a, core::Real b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void Compare(std::vector<chart::SettingChange>& out, const std::string& what, core::Real a, core::Real b) {
  if (!Same(a, b)) out.push_back(chart::NumberChange(what, a, b));
}

std::string FourDigits(core::Real v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", static_cast<double>(v));
  return text;
}

std::string OnOff(core::ContinuousMode c) { return c == core::ContinuousMode::On ? "on" : "off"; }

}  // namespace

RunSettings RunSettings::Of(const core::Model& m, const core::MenuState& menu) {
  RunSettings s;
  s.p = m.p;
  s.receptorInputs = m.receptorInputs;
  s.reflex = m.reflex;
  s.loop = menu.loop;
  s.continuous = menu.continuous;
  s.VS = m.s.VS[m.currentSlot()];
  return s;
}

std::string LoopName(core::LoopMode mode) {
  switch (mode) {
    case core::LoopMode::Off: return "OFF";
    case core::LoopMode::Open: return "OPEN";
    case core::LoopMode::Closed: return "CLOSED";
  }
  return "";
}

std::string SlideNameOfReadout(std::string_view label) {
  const std::string_view trimmed = label.substr(0, label.find(' '));
  if (trimmed == "VT") return "stressed volume";
  for (const Named& n : Parameters) {
    if (trimmed == n.readout) return n.name;
  }
  return std::string(trimmed);
}

std::vector<chart::SettingChange> ChangesBetween(const RunSettings& before, const RunSettings& after) {
  std::vector<chart::SettingChange> out;
  if (before.loop != after.loop) out.push_back({"loop", LoopName(before.loop), LoopName(after.loop)});
  if (before.continuous != after.continuous) {
    out.push_back({"continuous", "", OnOff(after.continuous)});
  }
  // The total stressed volume moves in its last digits as Calculate carries it into the veins:
  // only a change a person made (one that shows in four digits) counts.
  if (FourDigits(before.VS) != FourDigits(after.VS)) {
    out.push_back(chart::NumberChange("stressed volume", before.VS, after.VS));
  }
  for (const Named& n : Parameters) Compare(out, n.name, before.p.*n.member, after.p.*n.member);
  for (std::size_t i = 0; i < 10; ++i) {
    Compare(out, std::string(Receptors[i]) + " input", before.receptorInputs[i], after.receptorInputs[i]);
  }
  for (int i = 0; i < 10; ++i) {
    const std::string row = Receptors[static_cast<std::size_t>(i)];
    Compare(out, row + " set point", before.reflex.SP(i), after.reflex.SP(i));
    for (int j = 0; j < 9; ++j) {
      Compare(out, row + " gain on " + Outputs[j], before.reflex.K(i, j), after.reflex.K(i, j));
    }
  }
  return out;
}

}  // namespace app
