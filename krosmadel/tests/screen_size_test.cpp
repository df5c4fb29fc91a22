// The size the game asks of the window is the size of its largest screen:
// every expected screen fits in it, and the widest and the tallest screens
// the game draws fill it.
#include <gtest/gtest.h>

#include <string>

#include "console/screen_test.h"
#include "finish.h"
#include "game.h"
#include "support.h"

namespace cs = console::script;

TEST(LargestScreen, EveryExpectedScreenFits) {
    const console::ScreenSize largest = cs::largest_expected_screen(FIXTURE_DIR);
    EXPECT_LE(largest.columns, kLargestScreen.columns);
    EXPECT_LE(largest.rows, kLargestScreen.rows);
}

TEST(LargestScreen, ThePoorestVerdictIsTheWidestScreen) {
    const auto r = cs::run(
        []() -> int {
            std::string name = "Ala";
            int score = 39;
            finish_room(name, score);
            return 0;
        },
        "");
    EXPECT_EQ(cs::screen_size(r.screen()).columns, kLargestScreen.columns) << r.screen();
}

// From the start to the trap (4,4) and on to the trap (7,7): at this clock
// both rolls cost 50 HP, and the second kills; its four lines of messages
// stand below the map and the room.
TEST(LargestScreen, ADeathInATrapIsTheTallestScreen) {
    cs::Options options;
    options.start_time = 1'700'000'000;
    options.input = support::start_game() + "MMPKMP" + "MMMM";
    const auto r = cs::run(&krosmadel_main, options);
    ASSERT_TRUE(support::ended_cleanly(r));
    EXPECT_EQ(cs::screen_size(r.screen()).rows, kLargestScreen.rows) << r.screen();
}
