// Chest rooms: the tune, the chest screen, the find and the spent chest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "chest.h"
#include "console/screen_test.h"
#include "encounters.h"
#include "game.h"
#include "support.h"

using console::script::Event;
using console::script::run;
using encounters::room_screen;
using encounters::state_line;

namespace {

using Tones = std::vector<std::pair<int, int>>;

const Tones kChestTune = {{700, 300}, {1000, 300}, {1500, 300}};

using encounters::g_game;

// Set before a run: 0 leaves the generator unseeded.
unsigned g_seed = 0;

// A chest room's block after its map.
int chest_room_block() {
    if (g_seed != 0) {
        // Something seeded the generator and drew a number before this chest.
        std::srand(g_seed);
        std::rand();
    }
    chest_room(g_game, g_game.chest_pending[0]);
    return encounters::report("goes on", g_game.chest_pending[0]);
}

void place_chest(int medkits, int sound_on, int pending, unsigned seed = 0) {
    GameState& game = encounters::new_game();
    game.player_hp = 75;
    game.medkits = medkits;
    game.sound_on = sound_on;
    game.chest_pending[0] = pending;
    g_seed = seed;
}

// The first chest of a run draws from the generator's unseeded start, which
// is that of a seed of 1: 1804289383 % 3 + 1 = 2 kits.
TEST(ChestRoom, OpeningWithSoundsOnAndOff) {
    const int found = 2;
    for (int sound_on : {1, 0}) {
        SCOPED_TRACE(sound_on);
        place_chest(2, sound_on, 1);
        const auto r = run(&chest_room_block, "");
        // The kit line still shows the two kits held before the find.
        EXPECT_SCREEN(r.screens()[0], FIXTURE_DIR "/chest_opened.txt");
        EXPECT_EQ(r.tones(), sound_on == 1 ? kChestTune : Tones());
        EXPECT_EQ(r.sleeps(), std::vector<int>({3000}));
        EXPECT_EQ(r.screen(), state_line(75, 2 + found, 10, 100, found, 0) + " goes on pending 0");

        // The find is told after the pause.
        bool paused = false;
        for (const Event& e : r.events) {
            if (e.kind == Event::Kind::Sleep) paused = true;
            if (e.kind == Event::Kind::Text && e.text.find("Apteczka:") != std::string::npos) {
                EXPECT_TRUE(paused);
            }
        }
    }
}

// After a seed of 77 and one number drawn, the next is 618066554:
// % 3 + 1 = 3 kits.
TEST(ChestRoom, DrawsWithoutSeeding) {
    const int found = 3;
    place_chest(0, 1, 1, 77);
    const auto r = run(&chest_room_block, "");
    EXPECT_EQ(r.screen(), state_line(75, found, 10, 100, found, 0) + " goes on pending 0");
}

TEST(ChestRoom, OpenedChestIsAPlainRoom) {
    place_chest(5, 1, 0);
    const auto r = run(&chest_room_block, "");
    EXPECT_EQ(r.screens()[0], room_screen(RoomContent::empty, 75, 5));
    EXPECT_TRUE(r.tones().empty());
    EXPECT_TRUE(r.sleeps().empty());
    EXPECT_EQ(r.screen(), state_line(75, 5, 0, 100, 0, 0) + " goes on pending 0");
}

// From the start down to (7,1), right into the chest room (7,4), then Enter:
// the chest opens once, and the next pass shows the room with the kits found.
TEST(ChestRoom, OpensOncePerGame) {
    const auto r = run(&krosmadel_main, support::start_game() + "PPM\r");
    EXPECT_TRUE(support::ended_cleanly(r));
    const auto screens = r.screens();
    int openings = 0;
    for (const std::string& screen : screens) openings += screen.find("W skrzyni znajdujesz") != std::string::npos;
    EXPECT_EQ(openings, 1);
    const int found = 2;  // as in the first chest above
    EXPECT_EQ(r.screen(), encounters::map_of(7, 4) + room_screen(RoomContent::empty, 100, found));
    EXPECT_EQ(r.tones().size(), 8u + kChestTune.size());  // the start jingle, then the chest's tune
}

}  // namespace
