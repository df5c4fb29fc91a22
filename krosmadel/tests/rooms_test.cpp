// The room maps: every room's plan, its mark and its walls.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/screen_test.h"
#include "room_table.h"
#include "rooms.h"

using console::script::run;

namespace {

// Draws every room's map on a screen of its own, in the table's order.
int draw_every_map() {
    char full = static_cast<char>(219), lower = static_cast<char>(220), upper = static_cast<char>(223);
    for (const RoomRow& room : kRoomTable) {
        draw_room_map(room.row, room.col, full, lower, upper);
        console::clear();
    }
    return 0;
}

int draw_trap_room_7_7() {
    char full = static_cast<char>(219), lower = static_cast<char>(220), upper = static_cast<char>(223);
    draw_room_map(7, 7, full, lower, upper);
    return 0;
}

TEST(RoomMaps, EveryRoomShowsItsMarkAndWalls) {
    const auto r = run(&draw_every_map, "");
    const auto screens = r.screens();
    ASSERT_EQ(screens.size(), kRoomTable.size() + 1);
    for (std::size_t i = 0; i < kRoomTable.size(); ++i) {
        const RoomRow& room = kRoomTable[i];
        SCOPED_TRACE("room (" + std::to_string(room.row) + "," + std::to_string(room.col) + ")");
        EXPECT_EQ(screens[i], expected_map(room));
    }
}

TEST(RoomMaps, TrapRoomClosedOnThreeSides) {
    EXPECT_SCREEN(run(&draw_trap_room_7_7, "").screen(), FIXTURE_DIR "/map_7_7.txt");
}

}  // namespace
