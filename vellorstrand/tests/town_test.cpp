// The town map and the town walk.

#include <gtest/gtest.h>

#include "console/screen_test.h"
#include "world_scenario.h"

namespace {

using namespace world_scenario;

TEST(town, LeavingTheHouseDrawsTheTownBelowItsDoor) {
    // The house's start cell (8,4) is one 's' from its door, and the step lands the hero on town
    // cell (7,26), below the door cell (7,25) that put_hero uses for the house.
    const auto result = run_world({Place::House, 8, 4}, "s");
    // This is the same fixture as a town run started on (7,26) with no walking key, so leaving the
    // house draws exactly the town's first screen.
    EXPECT_SCREEN(result.screen(), FIXTURE_DIR "/town_first.txt");
}

TEST(town, WalkingStopsAtWallsAndTheBorderAndOpensTheDoors) {
    // Each case is a run of its own from its start spot, and its end is read from the map on the
    // last screen. A door case therefore ends on the place's start cell, and a blocked key ends
    // where it began. Example: 'wdd' from (20,28) goes up to (20,27), then right twice to (22,27).
    expect_walks({
        {"open ground", {Place::Town, 20, 28}, "wdd", {Place::Town, 22, 27}},
        {"the window sill above blocks 'w'", {Place::Town, 9, 26}, "w", {Place::Town, 9, 26}},
        {"a wall blocks 'd'", {Place::Town, 9, 22}, "d", {Place::Town, 9, 22}},
        {"a roof blocks 's'", {Place::Town, 9, 18}, "s", {Place::Town, 9, 18}},
        {"the enclosure blocks 'a'", {Place::Town, 19, 10}, "a", {Place::Town, 19, 10}},
        {"the chimney's left half blocks 'd'", {Place::Town, 3, 18}, "d", {Place::Town, 3, 18}},
        {"the chimney's right half blocks 'a'", {Place::Town, 6, 18}, "a", {Place::Town, 6, 18}},
        {"the chimney blocks 's' from above", {Place::Town, 5, 17}, "s", {Place::Town, 5, 17}},
        {"a battlement blocks 's'", {Place::Town, 24, 1}, "s", {Place::Town, 24, 1}},
        {"the left roof slope blocks 'd'", {Place::Town, 0, 9}, "d", {Place::Town, 0, 9}},
        {"the backslash roof slope lets the hero on", {Place::Town, 4, 9}, "d", {Place::Town, 5, 9}},
        {"smoke lets the hero on", {Place::Town, 6, 1}, "d", {Place::Town, 7, 1}},
        {"row 0 keeps 'w' in", {Place::Town, 20, 0}, "w", {Place::Town, 20, 0}},
        {"row 31 keeps 's' in", {Place::Town, 10, 31}, "s", {Place::Town, 10, 31}},
        {"column 0 keeps 'a' in", {Place::Town, 0, 28}, "a", {Place::Town, 0, 28}},
        {"column 61 keeps 'd' in", {Place::Town, 61, 31}, "d", {Place::Town, 61, 31}},
        {"a gate post blocks 's'", {Place::Town, 61, 26}, "s", {Place::Town, 61, 26}},
        {"the house door", {Place::Town, 7, 26}, "w", {Place::House, 8, 4}},
        {"the house door's right cell", {Place::Town, 8, 26}, "w", {Place::House, 8, 4}},
        {"the blacksmith door", {Place::Town, 9, 13}, "w", {Place::Smithy, 15, 5}},
        {"the arena door", {Place::Town, 32, 9}, "w", {Place::Hall, 10, 6}},
        {"the tower door", {Place::Town, 50, 25}, "w", {Place::Tower, 9, 13}},
        {"the forest gate", {Place::Town, 60, 29}, "d", {Place::Forest, 1, 5}},
    });
}

TEST(town, IgnoresEveryKeyButLowerCaseWalkingKeys) {
    // Capitals, Enter, an arrow (two codes), a space and a digit: read, but
    // nothing is cleared or drawn again.
    const auto result = run_world({Place::Town, 7, 26}, "WSAD\r{up} 5");
    // Four capitals, Enter, the arrow's two codes, the space and the digit make nine codes read.
    EXPECT_EQ(result.keys().size(), 9u);
    // No clear at all means none of the keys caused a redraw, so the only screen is the first one.
    EXPECT_EQ(result.clears(), 0);
    EXPECT_SCREEN(result.screen(), FIXTURE_DIR "/town_first.txt");
}

TEST(town, AWalkingKeyThatMovesNothingStillRedrawsOnce) {
    const auto result = run_world({Place::Town, 9, 26}, "w");
    const auto screens = result.screens();
    // The first draw, plus one redraw for the blocked 'w'.
    ASSERT_EQ(screens.size(), 2u);
    // The sill keeps the hero on (9,26), so the redraw matches the first screen.
    EXPECT_EQ(screens[1], screens[0]);
}

}  // namespace
