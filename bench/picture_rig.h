#pragma once
#include "console/text_console.h"
#include "core/integration_step.h"
#include "core/menu_state.h"
#include "core/model_state.h"
#include "frontends/headless/headless_driver.h"
#include "machine/pc.h"
#include "picture/picture_display.h"

namespace bench {

// A picture run on a machine of its own, as the run loop makes it: the start values, the
// picture set up (DISP4.BAS is read from the current directory), and each step the integration
// step then the readouts, the frame swap and the gauges. At slot 299 it starts again from the
// start values, so that the gauges go on climbing as the circulation fills.
struct PictureRig {
  PictureRig() {
    pc.frontEnd = &frontEnd;
    core::InitialiseModel(start, menu);
    m = start;
    picture::SetUpPictureDisplay(con, pc.adapter, m, d);
    m.N = 1.0f;
  }
  PictureRig(const PictureRig&) = delete;
  PictureRig& operator=(const PictureRig&) = delete;

  bool ready() const { return pc.adapter.graphics(); }  // false: the picture did not set up

  void step() {
    core::IntegrationStep(m);
    picture::ShowPictureStep(con, pc.adapter, m, d, m.N);
    if (m.N == 299.0f) {
      m.s = start.s;
      m.N = 1.0f;
    } else {
      m.N = m.N + 1.0f;
    }
  }

  frontends::headless::HeadlessDriver frontEnd{frontends::KeyScript{}};
  machine::Pc pc;
  console::TextConsole con{pc};
  core::Model start;
  core::MenuState menu;
  core::Model m;
  picture::PictureDisplayState d;
};

}  // namespace bench
