// Helpers for the encounter tests: known rolls of the generator, the game
// state written out after a routine has run, and screens built from parts.
#pragma once

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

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

// The room screen for these values, as the game draws it, taken from a run
// of its own so that the encounter tests compare whole screens.
inline std::string room_screen(RoomContent content, int player_hp, int medkits) {
    static RoomContent c;
    static int hp, kits;
    c = content;
    hp = player_hp;
    kits = medkits;
    return console::script::run(
               []() -> int {
                   draw_room_screen(c, hp, kits);
                   return 0;
               },
               "")
        .screen();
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

// A fight of "3"s under the given rules that ends with both sides at the same
// HP at or below 0: the clock to start at, the HP to enter the fight with and
// the number of turns, with the last turn's blows and the HP both sides end
// with. The fight seeds the generator seed_delay seconds after the clock's
// start.
struct EvenEnd {
    long long clock;
    int player_hp;
    int turns;
    int last_blow;
    int last_counter;
    int final_hp;
};

inline EvenEnd find_even_end(const FightRules& rules, int seed_delay) {
    for (long long t = 1'700'000'000;; ++t) {
        const std::vector<int> r = rolls(static_cast<unsigned>(t + seed_delay), 60);
        int enemy_hp = 100, counters = 0;
        for (int turn = 0; turn < 30; ++turn) {
            const int blow = r[2 * turn] % 29 + 7;
            const int counter = r[2 * turn + 1] % rules.counter_range + rules.counter_base;
            enemy_hp -= blow;
            counters += counter;
            if (enemy_hp > 0) continue;
            // The player must still stand when the last counter-blow comes.
            const int player_hp = enemy_hp + counters;
            if (enemy_hp + counter > 0 && player_hp <= 100) return {t, player_hp, turn + 1, blow, counter, enemy_hp};
            break;
        }
    }
}

struct KitCase {
    int hp;
    int kits;
    int healed_hp;  // after the kit, before any answer
    bool answered;
};

// One kit turn of a fight under the given rules, the clock at `clock`:
// the screen after it and its pauses.
inline void check_kit_turn(const KitCase& c, const FightRules& rules, long long clock) {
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
    const auto screens = r.screens();
    ASSERT_EQ(screens.size(), 2u);  // the opening, then the turn until the next word read
    if (c.kits == 0) {
        EXPECT_EQ(screens[1], turn_screen("Nie posiadasz apteczek!\n", rules.picture, c.hp, 0));
        EXPECT_TRUE(r.sleeps().empty());
        return;
    }
    std::string messages = kit_message(c.healed_hp);
    int after = c.healed_hp;
    if (c.answered) {
        const int counter = rolls(static_cast<unsigned>(clock), 1)[0] % rules.counter_range + rules.counter_base;
        after -= counter;
        messages += counter_message(counter, after);
    }
    EXPECT_EQ(screens[1], turn_screen(messages, rules.picture, after, c.kits - 1));
    EXPECT_EQ(r.sleeps(), c.answered ? std::vector<int>({1000, 1000}) : std::vector<int>({1000}));
}

}  // namespace encounters
