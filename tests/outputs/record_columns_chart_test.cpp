#include <gtest/gtest.h>

#include "chart/step_columns.h"
#include "outputs/record_format.h"

namespace {

// The chart and --chart name the quantities as the record's header does, in its order.
TEST(RecordColumns, AreTheChartsQuantities) {
  const auto columns = outputs::RecordColumns();
  ASSERT_EQ(columns.size(), chart::ColumnCount + 2);  // run and n first
  for (std::size_t i = 0; i < chart::ColumnCount; ++i) EXPECT_EQ(columns[i + 2].name, chart::ColumnNames[i]);
}

}  // namespace
