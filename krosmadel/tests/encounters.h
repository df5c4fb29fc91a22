// Helpers for the encounter tests: known rolls of the generator, the game
// state written out after a routine has run, and screens built from parts:
// the room frames of the expected-screen files and the status bars written
// out below, never the game's own drawing.
#pragma once

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/script.h"
#include "fight.h"
#include "hud.h"
#include "room_table.h"
#include "state.h"

namespace encounters {

// The first n numbers that rand gives after srand(seed). Leaves the generator
// as a fresh program has it (seed 1), so that the runs forked afterwards start
// from the generator's unseeded state just like the real program.
inline std::vector<int> rolls(unsigned seed, int n) {
    std::srand(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(std::rand());
    std::srand(1);
    return out;
}

// The clock, from `from` on, at which the first number of the generator gives
// the wanted value of rand() % range + base.
inline long long clock_for_roll(int range, int base, int wanted, long long from = 1'700'000'000) {
    for (long long t = from;; ++t)
        if (rolls(static_cast<unsigned>(t), 1)[0] % range + base == wanted) return t;
}

// Written on a cleared screen after a routine has returned, so that a test
// can read the state that the routine left.
inline void dump_state(const GameState& game) {
    console::clear();
    std::cout << "hp " << game.player_hp << " kits " << game.medkits << " score " << game.score << " enemy "
              << game.enemy_hp << " chest_roll " << game.chest_roll << " trap_roll " << game.trap_roll;
}

// The game state that a run starts from: a test sets it up before the run,
// and the forked child works on its own copy.
inline GameState g_game;

inline GameState& new_game() {
    g_game = GameState();
    return g_game;
}

// Written after a room's block has returned: the state it left, its verdict
// and the room's pending flag.
inline int report(const char* verdict, int pending) {
    dump_state(g_game);
    std::cout << ' ' << verdict << " pending " << pending;
    return 0;
}

inline std::string state_line(int hp, int kits, int score, int enemy, int chest_roll, int trap_roll) {
    return "hp " + std::to_string(hp) + " kits " + std::to_string(kits) + " score " + std::to_string(score) +
           " enemy " + std::to_string(enemy) + " chest_roll " + std::to_string(chest_roll) + " trap_roll " +
           std::to_string(trap_roll);
}

// The room's map as the player sees it.
inline std::string map_of(int row, int col) {
    for (const RoomRow& room : kRoomTable)
        if (room.row == row && room.col == col) return expected_map(room);
    return "";
}

inline const std::string kFightMenu =
    "[1] lekki (14-17 HP)\n"
    "[2] zwykly (12-22 HP)\n"
    "[3] mocny (7-35 HP)\n"
    "[4] uzyj apteczki (+50hp)\n";

// The room frame with a content: the lines of its expected-screen file above
// the health line. The plain frame is the first room's screen under the map
// of (1,1); the boss frame's colour changes are left out.
inline std::string room_frame(RoomContent content) {
    std::string screen;
    switch (content) {
    case RoomContent::empty: {
        screen = console::script::read_file(FIXTURE_DIR "/first_room.txt");
        const std::string map = map_of(1, 1);
        if (screen.compare(0, map.size(), map) != 0) return "first_room.txt does not open with the map of (1,1)";
        screen.erase(0, map.size());
        break;
    }
    case RoomContent::fight: screen = console::script::read_file(FIXTURE_DIR "/room_screen_fight.txt"); break;
    case RoomContent::chest: screen = console::script::read_file(FIXTURE_DIR "/room_screen_chest.txt"); break;
    case RoomContent::trap: screen = console::script::read_file(FIXTURE_DIR "/room_screen_trap.txt"); break;
    case RoomContent::boss: {
        const std::string colored = console::script::read_file(FIXTURE_DIR "/room_screen_boss.txt");
        for (std::size_t at = 0; at < colored.size();) {
            if (colored.compare(at, 2, "{c") == 0) {
                at = colored.find('}', at) + 1;
                continue;
            }
            screen += colored[at++];
        }
        break;
    }
    }
    return screen.substr(0, screen.find("      Stan zycia: "));
}

// The bars' cells for each health and each count of kits.
inline int health_cells(int player_hp) {
    if (player_hp > 90) return 20;
    if (player_hp > 80) return 16;
    if (player_hp > 70) return 14;
    if (player_hp > 60) return 12;
    if (player_hp > 50) return 10;
    if (player_hp > 40) return 9;
    if (player_hp > 30) return 6;
    if (player_hp > 20) return 5;
    if (player_hp > 10) return 4;
    if (player_hp > 0) return 2;
    return 0;
}

inline int kit_cells(int medkits) {
    const int cells[] = {0, 4, 7, 11, 14};
    if (medkits <= 0) return 0;
    return medkits > 4 ? 20 : cells[medkits];
}

// The room screen for these values: the frame from the expected screens, then
// the health and kit lines.
inline std::string room_screen(RoomContent content, int player_hp, int medkits) {
    const int health = health_cells(player_hp);
    const std::string health_line = "      Stan zycia: " + std::to_string(player_hp) +
                                    (health > 0 ? " " + support::repeat(support::kFull, health) : "");
    const std::string kit_line =
        "      Apteczki:    " + std::to_string(medkits) + "  " + support::repeat(support::kFull, kit_cells(medkits));
    return room_frame(content) + health_line + "\n\n" + kit_line + "\n\n";
}

// The screen after a fight turn: an empty line, the turn's messages, an empty
// line, the fight menu and the picture for the values after the turn.
inline std::string turn_screen(const std::string& messages, RoomContent content, int player_hp, int medkits) {
    return "\n" + messages + "\n" + kFightMenu + room_screen(content, player_hp, medkits);
}

inline std::string blow_message(int blow, int enemy_hp) {
    return "Zadales cios przeciwnikowi za " + std::to_string(blow) + " HP. Ilosc HP przeciwnika: " +
           std::to_string(enemy_hp) + "\n";
}

inline std::string counter_message(int blow, int player_hp) {
    return "Twoj przeciwnik zadal cios. Tracisz " + std::to_string(blow) + " HP. Pozostalo Ci " +
           std::to_string(player_hp) + " HP.\n";
}

inline std::string kit_message(int player_hp) {
    return "Uzyles apteczki, twoje zdrowie wynosi " + std::to_string(player_hp) + " HP.\n";
}

// A fight of "3"s that ends with both sides at the same HP at or below 0:
// the clock to start at, the HP to enter the fight with and the number of
// turns, with the last turn's blows and the HP both sides end with. The
// tests write these down as numbers, worked out from the rules by hand.
struct EvenEnd {
    long long clock;
    int player_hp;
    int turns;
    int last_blow;
    int last_counter;
    int final_hp;
};

struct KitCase {
    int hp;
    int kits;
    int healed_hp;  // after the kit, before any answer
    int counter;    // the opponent's answer to the kit; 0 when he does not answer
};

// One kit turn of a fight under the given rules, the clock at `clock`: the
// screen after it, drawn with the given picture, and its pauses.
inline void check_kit_turn(const KitCase& c, const FightRules& rules, RoomContent picture, long long clock) {
    static const FightRules* fight_rules;
    static int hp, kits;
    fight_rules = &rules;
    hp = c.hp;
    kits = c.kits;
    console::script::Options options;
    options.input = "4\n";
    options.start_time = clock;
    const auto r = console::script::run(
        []() -> int {
            int enemy_hp = 100, player_blow = 0, enemy_blow = 0;
            std::string choice;
            fight_turns(*fight_rules, choice, enemy_hp, player_blow, enemy_blow, hp, kits);
            return 0;
        },
        options);
    SCOPED_TRACE("hp " + std::to_string(c.hp) + " kits " + std::to_string(c.kits));
    const auto screens = r.screens();
    ASSERT_EQ(screens.size(), 2u);  // the opening, then the turn until the next word read
    if (c.kits == 0) {
        EXPECT_EQ(screens[1], turn_screen("Nie posiadasz apteczek!\n", picture, c.hp, 0));
        EXPECT_TRUE(r.sleeps().empty());
        return;
    }
    std::string messages = kit_message(c.healed_hp);
    const int after = c.healed_hp - c.counter;
    if (c.counter != 0) messages += counter_message(c.counter, after);
    EXPECT_EQ(screens[1], turn_screen(messages, picture, after, c.kits - 1));
    EXPECT_EQ(r.sleeps(), c.counter != 0 ? std::vector<int>({1000, 1000}) : std::vector<int>({1000}));
}

}  // namespace encounters
