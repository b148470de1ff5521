#include <memory>
#include <string>
#include <vector>

#include "app/chart_options.h"
#include "app/page_options.h"
#include "app/run_front_end.h"
#include "app/script_from_options.h"
#include "frontends/shared/driver.h"
#include "frontends/shared/key_script.h"
#include "frontends/web/page_bridge.h"
#include "frontends/web/page_chart.h"
#include "frontends/web/page_speech.h"
#include "frontends/web/web_device.h"

// The program in a browser page. The page gives the command line: the key script of a link
// (--keys-file for a lesson or a key file carried in the link, --keys for a script of the
// link's own), the pace (--speed) and the device that collects the record (--record). A link
// that cannot be used starts nothing: its fault is shown on the page instead.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParsePageOptions(args, error);
  std::optional<frontends::KeyScript> script;
  if (options) script = app::ScriptFromOptions(*options, error);
  if (!script) {
    frontends::web::ShowEnd(2, error);
    return app::Fail(error, 2);
  }
  frontends::web::WebSettings settings;
  settings.speed = options->speed.value_or(settings.speed);
  auto device = std::make_unique<frontends::web::WebDevice>(settings);
  const frontends::web::WebDevice& page = *device;
  frontends::Driver frontEnd(std::move(device), std::move(*script), settings.speed);
  // The live chart beside the screen, which the page reads and toggles.
  chart::ChartModel liveChart(app::ChartPanelsOf(*options));
  frontends::web::ExposeChart(&liveChart);
  // What a screen reader is told of the session's runs and live keys.
  frontends::web::PageSpeech speech;
  const int status = app::RunOverFrontEnd(*options, frontEnd, machine::ClockKind::Real, &liveChart,
                                          [&speech](const chart::SessionEvent& e) { speech.take(e); });
  frontends::web::ExposeChart(nullptr);
  // An end before the first step (an output that could not be opened) is told too; the page
  // shows the message the program wrote.
  if (!page.ended()) frontends::web::ShowEnd(status, "");
  return status;
}
