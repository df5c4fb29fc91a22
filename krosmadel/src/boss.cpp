/*
 * Runs the boss room. While boss_pending is 1, an arrival unrolls the banner, clears the screen
 * and plays the turns under kBossFight rules, with the boss starting at 100 HP. A loss shows its
 * message and returns true without drawing the room. Otherwise boss_pending drops to 0, so later
 * arrivals go straight to the cleared screen, the room map and the plain room screen.
 */
#include "boss.h"

#include <iostream>
#include <string>

#include "console/console.h"
#include "fight.h"
#include "hud.h"
#include "rooms.h"

namespace {

constexpr int kBannerLines = 7;

const char* const kBanner[kBannerLines] = {
    "  ########   #######   ######   ###### ",
    "  ##     ## ##     ## ##    ## ##    ##",
    "  ##     ## ##     ## ##       ##      ",
    "  ########  ##     ##  ######   ###### ",
    "  ##     ## ##     ##       ##       ##",
    "  ##     ## ##     ## ##    ## ##    ## ",
    "  ########   #######   ######   ###### ",
};

// The banner unrolls line by line and rests on its last line.
void draw_banner() {
    std::cout << "\n\n";
    for (int line = 0; line < kBannerLines; ++line) {
        std::cout << kBanner[line] << '\n';
        // Six 200 ms pauses and a final 1000 ms one, so the banner takes 2.2 s to settle.
        console::sleep_ms(line == kBannerLines - 1 ? 1000 : 200);
    }
}

// Returns true when the boss won.
bool boss_fight(GameState& game) {
    game.enemy_hp = 100;
    draw_banner();
    console::clear();
    std::string boss_choice;
    fight_turns(kBossFight, boss_choice, game.enemy_hp, game.player_blow, game.enemy_blow, game.player_hp,
                game.medkits);
    if (beaten(game.player_hp, game.enemy_hp)) {
        std::cout << "      Niestety, nie udalo ci sie wygrac...";
        console::sleep_ms(3000);
        console::clear();
        return true;
    }
    game.boss_pending = 0;
    console::sleep_ms(2000);
    // This only prints when the boss ends strictly below the player. If both end at 0 HP or below
    // with equal HP, the boss is still marked gone but no message prints.
    if (beaten(game.enemy_hp, game.player_hp)) std::cout << "      Gratulacje, wygrales walke z BOSSEM!" << "\n\n";
    console::sleep_ms(3000);
    return false;
}

}  // namespace

bool boss_room(GameState& game) {
    if (game.boss_pending == 1 && boss_fight(game)) return true;
    console::clear();
    draw_room_map(game.pos_row, game.pos_col, game.FULL_BLOCK, game.LOWER_HALF, game.UPPER_HALF);
    HUDP(game.player_hp, game.medkits);
    return false;
}
