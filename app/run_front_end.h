#pragma once
#include <memory>

#include "app/options.h"
#include "chart/chart_model.h"
#include "chart/session_event.h"
#include "frontends/shared/device.h"
#include "frontends/shared/key_script.h"
#include "machine/pc.h"

namespace app {

// The one way the program is run, whatever presents it: the program set up from the options
// (the clock the front-end wants, the step limit, the record), run over the front-end until one
// of its ends, the end shown, the outputs written; the live chart, where one is shown, fed with
// the session's events, as is `listener` where one is given (the page's speech). Returns the exit
// status.
int RunOverFrontEnd(const Options& options, machine::FrontEnd& frontEnd, machine::ClockKind clock,
                    chart::ChartModel* liveChart = nullptr, chart::SessionEvents::Listener listener = nullptr);

// The one place where a platform's device gets its driver: the key script and the pace of the
// options over the device, then run as RunOverFrontEnd runs.
int RunOverDevice(const Options& options, std::unique_ptr<frontends::Device> device, frontends::KeyScript script,
                  unsigned speed, machine::ClockKind clock, chart::ChartModel* liveChart = nullptr);

// Draws the figure of an existing run record (--plot-record with --plot); runs nothing.
// Returns the exit status.
int PlotRecord(const Options& options);

// Writes a one-line message on stderr and returns the status, for the program's early ends.
int Fail(const std::string& message, int status);

// As Fail, unless a signal came meanwhile (a wait for a pipe broken off by it): then the end is
// told as that interruption, status 128 + the signal.
int FailUnlessInterrupted(const std::string& message, int status);

}  // namespace app
