// Trap rooms: the tone, the die roll, the loss of health, death, and the
// room shown again to a survivor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen_test.h"
#include "encounters.h"
#include "game.h"
#include "support.h"
#include "trap.h"

using console::script::Options;
using console::script::run;
using encounters::map_of;
using encounters::room_screen;
using encounters::state_line;

namespace {

using Tones = std::vector<std::pair<int, int>>;

using encounters::g_game;

// A trap room's block after its map.
int trap_room_block() {
    const bool died = trap_room(g_game, g_game.trap_pending[0]);
    return encounters::report(died ? "died" : "lives", g_game.trap_pending[0]);
}

Options at_clock(long long clock) {
    Options options;
    options.start_time = clock;
    return options;
}

// The clock at which the die shows this roll.
long long clock_for_die(int roll) { return encounters::clock_for_roll(3, 1, roll); }

void arm(int row, int col, int player_hp, int sound_on = 1, int trap_pending = 1) {
    GameState& game = encounters::new_game();
    game.pos_row = row;
    game.pos_col = col;
    game.player_hp = player_hp;
    game.sound_on = sound_on;
    game.trap_pending[0] = trap_pending;
}

TEST(TrapRoom, SprungTrapScreen) {
    arm(4, 4, 100);
    const auto r = run(&trap_room_block, at_clock(clock_for_die(2)));
    EXPECT_SCREEN(r.screens()[0], FIXTURE_DIR "/trap_sprung.txt");
}

struct TrapCase {
    int hp;
    int roll;
    bool dies;
    int hp_after;
};

TEST(TrapRoom, RollDecidesHealthAndDeath) {
    const TrapCase cases[] = {
        {100, 1, false, 100},  // avoided: no health lost, 5 points all the same
        {100, 2, false, 50},
        {51, 3, false, 1},
        {50, 2, true, 0},
        {0, 1, true, 0},  // entering with nothing left is death whatever the roll
    };
    for (const TrapCase& c : cases) {
        SCOPED_TRACE("hp " + std::to_string(c.hp) + " roll " + std::to_string(c.roll));
        arm(4, 4, c.hp);
        const auto r = run(&trap_room_block, at_clock(clock_for_die(c.roll)));
        const auto screens = r.screens();
        const std::string told = "      Trafiles na pulapke! Odbywa sie rzut kostka...\n      Wylosowales " +
                                 std::to_string(c.roll) + "\n" +
                                 (c.roll == 1 ? "      Udalo cie sie uniknac pulapki!"
                                              : "      Nie udalo ci sie uniknac pulapki! Tracisz 50 HP.");
        EXPECT_EQ(r.tones(), Tones({{200, 300}}));
        if (c.dies) {
            ASSERT_EQ(screens.size(), 2u);
            EXPECT_EQ(screens[0], room_screen(RoomContent::trap, c.hp, 0) + told + "\n      Niestety zginales..\n");
            EXPECT_EQ(r.sleeps(), std::vector<int>({2000}));
            EXPECT_EQ(r.screen(), state_line(c.hp_after, 0, -5, 100, 0, c.roll) + " died pending 0");
            continue;
        }
        ASSERT_EQ(screens.size(), 3u);
        EXPECT_EQ(screens[0], room_screen(RoomContent::trap, c.hp, 0) + told);
        // The room again, its own map over the plain room screen with the health left.
        EXPECT_EQ(screens[1], map_of(4, 4) + room_screen(RoomContent::empty, c.hp_after, 0));
        EXPECT_EQ(r.sleeps(), std::vector<int>({2000, 2000}));
        EXPECT_EQ(r.screen(), state_line(c.hp_after, 0, -5, 100, 0, 0) + " lives pending 0");
    }
}

struct ToneCase {
    int row;
    int col;
    int sound_on;
    bool tone;
};

TEST(TrapRoom, ToneOnlyWithSoundsOnAndNeverInTheLastTrapRoom) {
    const ToneCase cases[] = {
        {4, 4, 1, true}, {7, 7, 1, true}, {10, 16, 1, true}, {16, 13, 1, false}, {4, 4, 0, false}, {16, 13, 0, false},
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) + " sound " + std::to_string(c.sound_on));
        arm(c.row, c.col, 100, c.sound_on);
        const auto r = run(&trap_room_block, at_clock(clock_for_die(2)));
        EXPECT_EQ(r.tones(), c.tone ? Tones({{200, 300}}) : Tones());
        const auto screens = r.screens();
        ASSERT_EQ(screens.size(), 3u);
        EXPECT_EQ(screens[1], map_of(c.row, c.col) + room_screen(RoomContent::empty, 50, 0));
    }
}

TEST(TrapRoom, SprungTrapIsAPlainRoom) {
    arm(7, 7, 50, 1, 0);
    const auto r = run(&trap_room_block, at_clock(clock_for_die(2)));
    EXPECT_EQ(r.screens()[0], room_screen(RoomContent::empty, 50, 0));
    EXPECT_TRUE(r.tones().empty());
    EXPECT_TRUE(r.sleeps().empty());
    EXPECT_EQ(r.screen(), state_line(50, 0, 0, 100, 0, 0) + " lives pending 0");
}

// From the start to the trap (4,4) and on to the trap (7,7): with this clock
// both rolls cost 50 HP, and the second trap kills.
TEST(TrapRoom, DeathEndsTheProgram) {
    Options options = at_clock(1'700'000'000);
    options.input = support::start_game() + "MMPKMP" + "MMMM";
    const auto r = run(&krosmadel_main, options);
    EXPECT_TRUE(support::ended_cleanly(r));
    EXPECT_FALSE(r.end_of_input);  // it ended on its own, with keys left unread
    EXPECT_EQ(r.screen(), map_of(7, 7) + room_screen(RoomContent::trap, 50, 0) +
                          "      Trafiles na pulapke! Odbywa sie rzut kostka...\n      Wylosowales 3\n"
                          "      Nie udalo ci sie uniknac pulapki! Tracisz 50 HP.\n      Niestety zginales..\n");
}

}  // namespace
