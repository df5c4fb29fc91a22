/*
 * Plays turn-based fights. fight_turns draws the menu and picture, seeds rand from console::now(),
 * then reads a word and plays one turn until either side is at 0 HP or below. Every blow word is
 * followed by a counter-blow under the FightRules. "4" heals, and draws a counter only under the
 * rules' condition. WALKA and fight_room wrap the turns for ordinary rooms, and the boss uses them
 * with kBossFight.
 */
#include "fight.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "console/console.h"
#include "input.h"
#include "tones.h"

// Room opponents hit for 5..16 HP (rand() % 12 + 5). The boss hits for 13..33 HP (rand() % 21 +
// 13) and answers every kit.
const FightRules kRoomFight = {RoomContent::fight, 12, 5, false};
const FightRules kBossFight = {RoomContent::boss, 21, 13, true};

namespace {

const Tone kFightBeeps[] = {{500, 200}, {400, 200}, {300, 200}};

// The player's blows by the word typed: rand() % range + base.
struct Blow {
    const char* word;
    int range;
    int base;
};

// These ranges match the menu: "1" gives 14..17, "2" gives 12..22 and "3" gives 7..35.
const Blow kBlows[] = {{"1", 4, 14}, {"2", 11, 12}, {"3", 29, 7}};

void draw_fight_menu() {
    std::cout << "[1] lekki (14-17 HP)" << '\n'
              << "[2] zwykly (12-22 HP)" << '\n'
              << "[3] mocny (7-35 HP)" << '\n'
              << "[4] uzyj apteczki (+50hp)" << '\n';
}

void counter_blow(const FightRules& rules, int& enemy_blow, int& player_hp) {
    enemy_blow = std::rand() % rules.counter_range + rules.counter_base;
    player_hp -= enemy_blow;
    console::sleep_ms(1000);
    std::cout << "Twoj przeciwnik zadal cios. Tracisz " << enemy_blow << " HP. Pozostalo Ci " << player_hp
              << " HP." << '\n';
}

void use_kit(int& player_hp, int& medkits) {
    // Capped at 100: at 70 HP a kit gives 100, and at 30 HP it gives 80.
    player_hp = player_hp > 50 ? 100 : player_hp + 50;
    medkits -= 1;
    console::sleep_ms(1000);
    std::cout << "Uzyles apteczki, twoje zdrowie wynosi " << player_hp << " HP." << '\n';
}

void play_turn(const FightRules& rules, const std::string& choice, int& enemy_hp, int& player_blow,
               int& enemy_blow, int& player_hp, int& medkits) {
    for (const Blow& blow : kBlows) {
        if (choice != blow.word) continue;
        player_blow = std::rand() % blow.range + blow.base;
        enemy_hp -= player_blow;
        console::sleep_ms(1000);
        std::cout << "Zadales cios przeciwnikowi za " << player_blow << " HP. Ilosc HP przeciwnika: " << enemy_hp
                  << '\n';
        // The counter follows even when this blow took the enemy to 0 or below, so both sides can
        // end at 0 or below in the same turn.
        counter_blow(rules, enemy_blow, player_hp);
        return;
    }
    // Any other word plays no turn, but the loop still redraws the menu and the picture.
    if (choice != "4") return;
    if (medkits <= 0) {
        std::cout << "Nie posiadasz apteczek!" << '\n';
        return;
    }
    // Decided before healing. In a room fight, a kit used at 40 HP draws a counter and one used at
    // 60 HP does not.
    const bool answered = rules.answers_every_kit || player_hp <= 50;
    use_kit(player_hp, medkits);
    if (answered) counter_blow(rules, enemy_blow, player_hp);
}

}  // namespace

void fight_turns(const FightRules& rules, std::string& choice, int& enemy_hp, int& player_blow, int& enemy_blow,
                 int& player_hp, int& medkits) {
    std::cout << "Rozpoczynasz walke. Przeciwnik ma 100 HP." << '\n' << "Do wyboru masz cios:" << "\n\n";
    draw_fight_menu();
    draw_room_screen(rules.picture, player_hp, medkits);
    std::srand(static_cast<unsigned>(console::now()));
    while (enemy_hp > 0 && player_hp > 0) {
        read_word(choice);
        console::clear();
        std::cout << '\n';
        play_turn(rules, choice, enemy_hp, player_blow, enemy_blow, player_hp, medkits);
        std::cout << '\n';
        draw_fight_menu();
        draw_room_screen(rules.picture, player_hp, medkits);
    }
}

bool beaten(int hp, int other_hp) { return hp <= 0 && hp < other_hp; }

void WALKA(int& enemy_hp, int& player_blow, int& enemy_blow, int& player_hp, int& medkits, int& score) {
    std::string fight_choice;
    fight_turns(kRoomFight, fight_choice, enemy_hp, player_blow, enemy_blow, player_hp, medkits);
    // Points come only for a strict win; a loss, or a tie at 0 or below, adds nothing.
    if (beaten(enemy_hp, player_hp)) {
        score += 20;
        std::cout << "Gratulacje, wygrales walke!" << '\n' << '\n' << "Wcisnij <ENTER> by przejsc dalej.";
    }
}

bool fight_room(GameState& game, int& fight_pending) {
    if (fight_pending != 1) {
        HUDP(game.player_hp, game.medkits);
        return false;
    }
    if (game.sound_on == 1) play_tones(kFightBeeps);
    HUDW(game.player_hp, game.medkits);
    game.enemy_hp = 100;
    console::sleep_ms(1000);
    console::clear();
    WALKA(game.enemy_hp, game.player_blow, game.enemy_blow, game.player_hp, game.medkits, game.score);
    fight_pending = 0;
    // A tie at 0 or below is not counted as a loss, so the game goes on with the player at 0 HP or
    // less.
    if (!beaten(game.player_hp, game.enemy_hp)) return false;
    std::cout << "Niestety, nie udalo ci sie wygrac...";
    console::sleep_ms(3000);
    console::clear();
    return true;
}
