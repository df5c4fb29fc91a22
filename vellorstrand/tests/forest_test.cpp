// The forest map, the forest walk and the way back to the town.

#include <gtest/gtest.h>

#include <string>

#include "console/screen_test.h"
#include "world_scenario.h"

namespace {

using namespace world_scenario;

TEST(forest, EnteredThroughTheGateOnItsStartCell) {
    // Stepping right from the town cell (60,28) enters the forest, which is drawn with the hero on
    // its start cell.
    const auto result = run_world({Place::Town, 60, 28}, "d");
    EXPECT_SCREEN(result.screen(), FIXTURE_DIR "/forest_start.txt");
}

TEST(forest, WalkingStopsAtObstaclesAndTheBorderAndLeadsBackToTown) {
    // Each entry gives a name, a starting spot, the keys typed and the spot expected after them. A
    // blocked step leaves the spot unchanged. Both cells of the way back, (1,5) and (1,6), lead to
    // the town cell (60,28), and 'd' from there re-enters on (1,5).
    expect_walks({
        {"a path", {Place::Forest, 1, 5}, "dd", {Place::Forest, 3, 5}},
        {"the north wall blocks", {Place::Forest, 30, 3}, "w", {Place::Forest, 30, 3}},
        {"a clump blocks", {Place::Forest, 2, 10}, "w", {Place::Forest, 2, 10}},
        {"the merchant blocks", {Place::Forest, 4, 3}, "d", {Place::Forest, 4, 3}},
        {"a post of the way back blocks", {Place::Forest, 1, 4}, "a", {Place::Forest, 1, 4}},
        {"the camp's fence blocks", {Place::Forest, 12, 22}, "s", {Place::Forest, 12, 22}},
        {"the camp's side fence blocks", {Place::Forest, 9, 24}, "d", {Place::Forest, 9, 24}},
        {"column 61 keeps 'd' in", {Place::Forest, 61, 10}, "d", {Place::Forest, 61, 10}},
        {"row 31 keeps 's' in", {Place::Forest, 10, 31}, "s", {Place::Forest, 10, 31}},
        {"row 0 of the cave mouth is beyond reach", {Place::Forest, 45, 1}, "w", {Place::Forest, 45, 1}},
        {"the way back", {Place::Forest, 1, 5}, "a", {Place::Town, 60, 28}},
        {"the way back's lower cell", {Place::Forest, 1, 6}, "a", {Place::Town, 60, 28}},
        {"back in on the start cell", {Place::Forest, 1, 6}, "ad", {Place::Forest, 1, 5}},
    });
}

TEST(forest, AnyKeyRedrawsOncePerKeyCode) {
    // An arrow is read as two key codes, so capital W, Enter, up and a space make five.
    const auto result = run_world({Place::Forest, 1, 5}, "W\r{up} ");
    EXPECT_EQ(result.keys().size(), 5u);
    const auto screens = result.screens();
    // The first drawing plus one redraw per key code gives six screens.
    ASSERT_EQ(screens.size(), 6u);
    // None of these keys moves the hero, so every screen matches the start picture.
    for (const std::string& screen : screens) EXPECT_SCREEN(screen, FIXTURE_DIR "/forest_start.txt");
}

}  // namespace
