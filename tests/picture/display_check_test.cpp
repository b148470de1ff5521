/*
 * Runs the display check on a fresh virtual PC for a range of equipment bytes. A byte with bits 4
 * and 5 both set must come back rewritten with the adapter restarted, while other bytes must leave
 * byte, screen and cursor untouched.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "console/text_console.h"
#include "machine/pc.h"
#include "picture/display_check.h"

namespace {

TEST(DisplayCheck, AMonochromeEquipmentByteIsTurnedToColour) {
  // Bits 4-5 = 11 become 01; the other six bits stay as they were.
  struct Case {
    std::uint8_t before, after;
  };
  // Only bit 5 changes: 0x71 is 0111 0001 and becomes 0101 0001, which is 0x51.
  for (const Case c : {Case{0x30, 0x10}, Case{0x3F, 0x1F}, Case{0xF0, 0xD0}, Case{0xFF, 0xDF}, Case{0x71, 0x51}}) {
    machine::Pc pc;
    console::TextConsole con(pc);
    pc.equipment = c.before;
    picture::CheckDisplayAdapter(pc, con);
    EXPECT_EQ(pc.equipment, c.after) << std::hex << int{c.before};
    // The colour adapter is woken in its 40-column text mode with an underline cursor.
    EXPECT_EQ(pc.adapter.mode(), machine::ScreenMode::Text);
    EXPECT_FALSE(pc.adapter.colourBurst());
    EXPECT_EQ(con.width(), 40);
    EXPECT_TRUE(pc.adapter.cursorVisible());
    EXPECT_EQ(pc.adapter.cursorStartLine(), 6);
    EXPECT_EQ(pc.adapter.cursorEndLine(), 7);
  }
}

TEST(DisplayCheck, AColourEquipmentByteLeavesEverythingAlone) {
  // Bits 4-5 are 00, 01 or 10 here, with differing bits around them.
  for (std::uint8_t before : {0x00, 0x10, 0x20, 0xCF, 0xEF, 0xDF, 0x2D}) {
    machine::Pc pc;
    console::TextConsole con(pc);
    pc.equipment = before;
    con.WriteText("left as it was");
    // Copied after the write, so a cleared screen or a moved cursor would differ from it.
    const machine::Adapter adapterBefore = pc.adapter;
    picture::CheckDisplayAdapter(pc, con);
    EXPECT_EQ(pc.equipment, before);
    EXPECT_EQ(pc.adapter.mode(), adapterBefore.mode());
    EXPECT_EQ(pc.adapter.columns(), adapterBefore.columns());
    EXPECT_EQ(pc.adapter.chars(), adapterBefore.chars());
    EXPECT_EQ(pc.adapter.cursorVisible(), adapterBefore.cursorVisible());
    EXPECT_EQ(pc.adapter.cursorColumn(), adapterBefore.cursorColumn());
  }
}

}  // namespace
