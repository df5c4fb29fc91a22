/*
 * Springs a trap room once per game. trap_room clears the room's flag, shows the trap screen and
 * lets TRAP roll the die. It then either reports death or redraws the room as a plain one.
 */
#include "trap.h"

#include <cstdlib>
#include <iostream>

#include "console/console.h"
#include "hud.h"
#include "rooms.h"

namespace {

// The one trap room that springs without a sound.
constexpr int kSilentRow = 16;
constexpr int kSilentCol = 13;

}  // namespace

void TRAP(int& trap_roll, int& score) {
    std::srand(static_cast<unsigned>(console::now()));
    score -= 5;
    // The roll is 1 to 3; only 1 avoids the damage, which trap_room applies.
    trap_roll = std::rand() % 3 + 1;
    std::cout << "      Trafiles na pulapke! Odbywa sie rzut kostka..." << '\n';
    console::sleep_ms(2000);
    std::cout << "      Wylosowales " << trap_roll << '\n';
    if (trap_roll == 1)
        std::cout << "      Udalo cie sie uniknac pulapki!";
    else
        std::cout << "      Nie udalo ci sie uniknac pulapki! Tracisz 50 HP.";
}

bool trap_room(GameState& game, int& trap_pending) {
    if (trap_pending != 1) {
        HUDP(game.player_hp, game.medkits);
        return false;
    }
    const bool silent_room = game.pos_row == kSilentRow && game.pos_col == kSilentCol;
    if (game.sound_on == 1 && !silent_room) console::beep(200, 300);
    // Cleared before anything is shown, so any later visit takes the plain branch above.
    trap_pending = 0;
    HUDT(game.player_hp, game.medkits);
    TRAP(game.trap_roll, game.score);
    if (game.trap_roll == 2 || game.trap_roll == 3) game.player_hp -= 50;
    // On death the roll is kept, and the screen is neither paused nor cleared.
    if (game.player_hp <= 0) {
        std::cout << '\n' << "      Niestety zginales.." << '\n';
        return true;
    }
    game.trap_roll = 0;
    console::sleep_ms(2000);
    console::clear();
    draw_room_map(game.pos_row, game.pos_col, game.FULL_BLOCK, game.LOWER_HALF, game.UPPER_HALF);
    HUDP(game.player_hp, game.medkits);
    return false;
}
