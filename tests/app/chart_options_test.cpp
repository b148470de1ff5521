#include <gtest/gtest.h>

#include <string>

#include "app/chart_options.h"
#include "app/options.h"

namespace {

TEST(ChartOptions, ChoosePanelsOrRefuseWithTheValidNames) {
  std::string error;
  auto o = app::ParseOptions({"--window", "--chart", "SAP,VSV"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(app::ChartPanelsOf(*o), (chart::PanelChoice{{chart::Column::SAP}, {chart::Column::VSV}}));
  EXPECT_EQ(app::ChartPanelsOf(app::Options{}), chart::DefaultChartPanels());
  EXPECT_FALSE(app::ParseOptions({"--window", "--chart", "SAP,HR"}, error));
  EXPECT_NE(error.find("--chart"), std::string::npos) << error;
  EXPECT_NE(error.find("SAP,SVP,PAP,PVP,RAP,VPA,VPV,VSA,VSV,VPUL,VSYS,VS,RF,LF"), std::string::npos) << error;
  EXPECT_NE(error.find("'HR'"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
