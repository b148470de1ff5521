#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "chart/session_event.h"
#include "core/menu_state.h"
#include "core/model_state.h"
#include "outputs/plot/plot_quantities.h"

namespace {

using outputs::Quantity;
using outputs::plot::ParsePlotVars;
using outputs::plot::QuantityPanels;

// Every name --plot-vars takes, in the one line that refuses any other.
const std::string Names =
    "SAP,PAP,RAP,SVP,PVP,RF,LF,VSA,VSV,VPA,VPV,factor_R_SA,factor_R_PA,factor_R_SV,factor_C_SA,factor_C_SV,"
    "factor_C_PA,factor_C_PV,factor_contractility,factor_HR,MCFP";

// The reflex factors and the mean filling pressure are chosen as the record's quantities are: in
// any case, each kind in a panel of its own (MCFP among the filling pressures, the factors
// together) unless "/" sets the panels, a name given twice once; any other name is refused.
TEST(PlotQuantities, NamesAcceptedAndRefused) {
  struct Case {
    const char* text;
    QuantityPanels panels;  // empty: refused
  };
  const Case cases[] = {
      {"SAP,factor_R_SA,MCFP", {{Quantity::SAP}, {Quantity::FactorRSA}, {Quantity::MCFP}}},
      {"factor_contractility,RAP,mcfp,FACTOR_HR,factor_contractility",
       {{Quantity::FactorCONT, Quantity::FactorHR}, {Quantity::RAP, Quantity::MCFP}}},
      {"factor_R_PA,factor_R_SV,factor_C_SA,factor_C_SV,factor_C_PA,factor_C_PV",
       {{Quantity::FactorRP, Quantity::FactorRV, Quantity::FactorCSA, Quantity::FactorCSV, Quantity::FactorCPA,
         Quantity::FactorCPV}}},
      {"MCFP,SAP/factor_HR", {{Quantity::MCFP, Quantity::SAP}, {Quantity::FactorHR}}},
      {"SAP,VS", {}},  // a column of the record that no figure keeps
      {"factor_RSA", {}},
      {"F(0)", {}},
      {"new_MCFP", {}},
      {"gain_CSP_R_SA", {}},
      {"factor_", {}},
      {"SAP,", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto panels = ParsePlotVars(c.text, error);
    if (c.panels.empty()) {
      ASSERT_FALSE(panels) << c.text;
      const std::string name = std::string(c.text).substr(std::string(c.text).rfind(',') + 1);
      EXPECT_EQ(error, "takes names of the figure's quantities (" + Names + "; / between panels), not '" + name + "'");
    } else {
      ASSERT_TRUE(panels) << c.text << ": " << error;
      EXPECT_EQ(*panels, c.panels) << c.text;
    }
  }
}

// A session's own trace keeps, for each shown step, the factors the model holds and the mean
// filling pressure of the step's slot, as the results screen computes it, bit for bit.
TEST(PlotQuantities, ATraceKeepsTheFactorsAndTheFillingPressureOfEachStep) {
  core::Model m;
  core::MenuState menu;
  core::InitialiseModel(m, menu);
  outputs::SessionTrace trace;
  trace.take(chart::RunStarted{0, 1, "CLOSED", {}});
  for (int n = 1; n <= 3; ++n) {
    m.N = static_cast<float>(n);
    m.s.VS[static_cast<std::size_t>(n)] = 10.2572f - 0.37f * static_cast<float>(n);
    for (std::size_t j = 0; j < core::ReflexOutputs; ++j) m.F[j] = 1.0f + 0.013f * static_cast<float>(j * n);
    trace.take(chart::StepShown{static_cast<std::uint64_t>(n - 1), 1, static_cast<unsigned>(n), {}}, m);
    const outputs::TraceColumn& c = trace.runs().back().columns.back();
    for (int j = 0; j < core::ReflexOutputs; ++j) {
      const auto q = static_cast<std::size_t>(outputs::FactorQuantity(j));
      EXPECT_EQ(c.lo[q], m.F[static_cast<std::size_t>(j)]) << outputs::QuantityNames[q];
      EXPECT_EQ(c.hi[q], m.F[static_cast<std::size_t>(j)]) << outputs::QuantityNames[q];
    }
    EXPECT_EQ(c.lo[static_cast<std::size_t>(Quantity::MCFP)], core::MeanFillingPressure(m, m.currentSlot()));
  }
  for (std::size_t q = 0; q < outputs::QuantityCount; ++q) EXPECT_TRUE(trace.holds(static_cast<Quantity>(q)));
  // Told without the model (a chart's test, a benchmark), a step keeps the record's quantities.
  outputs::SessionTrace bare;
  bare.take(chart::StepShown{0, 1, 1, {}});
  EXPECT_TRUE(bare.holds(Quantity::VPV));
  EXPECT_FALSE(bare.holds(Quantity::FactorRSA));
  EXPECT_FALSE(bare.holds(Quantity::MCFP));
}

// A run record has no column for the factors or MCFP: a figure of them from it is refused in one
// line. A CSV that has such a column beside the record's is read with it.
TEST(PlotQuantities, ARecordHoldsOnlyTheColumnsItHas) {
  const std::string path = ::testing::TempDir() + "plot_quantities_record.csv";
  const std::string header = "run,n,SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF";
  const std::string row = "1,1,90,1.5,15,2.5,1.5,0.15,0.9,6,3,1,9,10,90,90";
  std::string error;
  {
    std::ofstream(path) << header << '\n' << row << '\n';
    const auto trace = outputs::SessionTrace::ReadRecord(path, error);
    ASSERT_TRUE(trace) << error;
    EXPECT_TRUE(outputs::plot::HoldsChosen(*trace, {{Quantity::SAP, Quantity::RAP}}, error)) << error;
    EXPECT_FALSE(outputs::plot::HoldsChosen(*trace, {{Quantity::SAP}, {Quantity::FactorHR, Quantity::MCFP}}, error));
    EXPECT_EQ(error,
              "--plot-vars factor_HR: the run record has no such column (a record keeps a step's pressures, flows "
              "and volumes, not the reflex factors or MCFP: --plot of the session itself draws those)");
  }
  {
    std::ofstream(path) << header << ",MCFP\n" << row << ",3.98\n" << row << ",nan\n";
    const auto trace = outputs::SessionTrace::ReadRecord(path, error);
    ASSERT_TRUE(trace) << error;
    EXPECT_TRUE(trace->holds(Quantity::MCFP));
    EXPECT_FALSE(trace->holds(Quantity::FactorRSA));
    const auto& columns = trace->runs().at(0).columns;
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].lo[static_cast<std::size_t>(Quantity::MCFP)], 3.98f);
    EXPECT_NE(columns[1].gaps & (1u << static_cast<unsigned>(Quantity::MCFP)), 0u);
    // A factor the record lacks is a gap at every step.
    EXPECT_NE(columns[0].gaps & (1u << static_cast<unsigned>(Quantity::FactorRSA)), 0u);
  }
  std::ofstream(path) << header << ",MCFP\n" << row << ",x\n";
  EXPECT_FALSE(outputs::SessionTrace::ReadRecord(path, error));
  EXPECT_EQ(error, path + ":2: bad MCFP 'x'");
}

}  // namespace
