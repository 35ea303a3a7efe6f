/*
 * Checks that dialogs take the first free entry of a table that starts with one entry and grows
 * when full.
 */
#include "model/TuikaSlots.h"

#include <gtest/gtest.h>

TEST(TuikaSlots, NewDialogsTakeTheFirstEmptyEntryOrGrowTheTable) {
  TuikaSlots slots;
  EXPECT_EQ(slots.Size(), 1u);
  EXPECT_EQ(slots.Take(), 0u);
  EXPECT_EQ(slots.Take(), 1u);
  EXPECT_EQ(slots.Take(), 2u);
  // Entry 1 is refilled next, so the size stays 3.
  slots.Release(1);
  EXPECT_FALSE(slots.Taken(1));
  EXPECT_EQ(slots.Take(), 1u);
  EXPECT_EQ(slots.Size(), 3u);
  EXPECT_EQ(TuikaSlots::Offset(0), 20);
  EXPECT_EQ(TuikaSlots::Offset(1) - TuikaSlots::Offset(0), 10);
}
