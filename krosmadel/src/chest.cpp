/*
 * Opens a chest on the first entry to its room: the tune if sounds are on, the chest screen, then
 * one to three kits added after a three-second pause. Setting chest_pending to 0 makes every later
 * visit a plain room.
 */
#include "chest.h"

#include <cstdlib>
#include <iostream>

#include "console/console.h"
#include "hud.h"
#include "tones.h"

namespace {

const Tone kChestTune[] = {{700, 300}, {1000, 300}, {1500, 300}};

}  // namespace

void HUDS(int& player_hp, int& medkits, int& chest_roll, int& score) {
    score += 10;
    draw_room_screen(RoomContent::chest, player_hp, medkits);
    chest_roll = std::rand() % 3 + 1;
    std::cout << "      W skrzyni znajdujesz..." << '\n';
    console::sleep_ms(3000);
    std::cout << "      Apteczka: " << chest_roll << '\n';
    medkits += chest_roll;
}

void chest_room(GameState& game, int& chest_pending) {
    if (chest_pending != 1) {
        HUDP(game.player_hp, game.medkits);
        return;
    }
    if (game.sound_on == 1) play_tones(kChestTune);
    HUDS(game.player_hp, game.medkits, game.chest_roll, game.score);
    chest_pending = 0;
}
