// The room screens: the frame with each content, and the health and kit bars.
#include <gtest/gtest.h>

#include <iterator>

#include "console/console.h"
#include "console/screen_test.h"
#include "hud.h"
#include "support.h"

using console::script::run;
using support::kFull;
using support::repeat;

namespace {

int fight_screen() {
    int hp = 45, kits = 3;
    HUDW(hp, kits);
    return 0;
}

int trap_screen() {
    int hp = 0, kits = 5;
    HUDT(hp, kits);
    return 0;
}

int chest_screen() {
    draw_room_screen(RoomContent::chest, -35, 1);
    return 0;
}

int boss_screen() {
    console::set_color(15);
    draw_room_screen(RoomContent::boss, 100, 2);
    return 0;
}

TEST(RoomScreen, Contents) {
    EXPECT_SCREEN(run(&fight_screen, "").screen(), FIXTURE_DIR "/room_screen_fight.txt");
    EXPECT_SCREEN(run(&trap_screen, "").screen(), FIXTURE_DIR "/room_screen_trap.txt");
    EXPECT_SCREEN(run(&chest_screen, "").screen(), FIXTURE_DIR "/room_screen_chest.txt");
}

TEST(RoomScreen, BossWordAndCrownInYellowThenGreyStays) {
    const auto r = run(&boss_screen, "");
    EXPECT_SCREEN(r.colored_screen(), FIXTURE_DIR "/room_screen_boss.txt");
}

struct BarCase {
    int value;
    int cells;
};

// Both sides of every bound the bars have, and beyond them.
const BarCase kHealthCases[] = {
    {100, 20}, {91, 20}, {90, 16}, {81, 16}, {80, 14}, {71, 14}, {70, 12}, {61, 12}, {60, 10},
    {51, 10},  {50, 9},  {41, 9},  {40, 6},  {31, 6},  {30, 5},  {21, 5},  {20, 4},  {11, 4},
    {10, 2},   {1, 2},   {0, 0},   {-1, 0},  {-35, 0},
};

const BarCase kKitCases[] = {{0, 0}, {1, 4}, {2, 7}, {3, 11}, {4, 14}, {5, 20}, {12, 20}};

// One plain room screen per case, each on a screen of its own.
int health_screens() {
    for (const BarCase& c : kHealthCases) {
        int hp = c.value, kits = 0;
        HUDP(hp, kits);
        console::clear();
    }
    return 0;
}

int kit_screens() {
    for (const BarCase& c : kKitCases) {
        int hp = 100, kits = c.value;
        HUDP(hp, kits);
        console::clear();
    }
    return 0;
}

// Line 33 of a room screen is the health line, line 35 the kit line.
constexpr int kHealthLine = 33 - 1;
constexpr int kKitLine = 35 - 1;

TEST(StatusBars, HealthBarAtEveryBound) {
    const auto screens = run(&health_screens, "").screens();
    ASSERT_EQ(screens.size(), std::size(kHealthCases) + 1);
    for (std::size_t i = 0; i < std::size(kHealthCases); ++i) {
        const BarCase& c = kHealthCases[i];
        SCOPED_TRACE("player_hp " + std::to_string(c.value));
        // No space and no bar at all at 0 and below.
        const std::string expected = "      Stan zycia: " + std::to_string(c.value) +
                                     (c.cells > 0 ? " " + repeat(kFull, c.cells) : "");
        const auto lines = support::lines_of(screens[i]);
        ASSERT_EQ(lines.size(), 37u);  // 36 lines and the empty rest after the last break
        EXPECT_EQ(lines[kHealthLine], expected);
    }
}

TEST(StatusBars, KitBarForEveryCount) {
    const auto screens = run(&kit_screens, "").screens();
    ASSERT_EQ(screens.size(), std::size(kKitCases) + 1);
    for (std::size_t i = 0; i < std::size(kKitCases); ++i) {
        const BarCase& c = kKitCases[i];
        SCOPED_TRACE("medkits " + std::to_string(c.value));
        // The two spaces after the count stay even without a bar.
        const std::string expected = "      Apteczki:    " + std::to_string(c.value) + "  " + repeat(kFull, c.cells);
        EXPECT_EQ(support::lines_of(screens[i])[kKitLine], expected);
    }
}

}  // namespace
