// The size the game asks of the window is the size of its largest screen.
#include <gtest/gtest.h>

#include "console/screen_test.h"
#include "screen.h"

TEST(LargestScreen, IsTheSizeTheExpectedScreensTake) {
    const console::ScreenSize largest = console::script::largest_expected_screen(FIXTURE_DIR);
    EXPECT_EQ(kLargestScreen.columns, largest.columns);
    EXPECT_EQ(kLargestScreen.rows, largest.rows);
}
