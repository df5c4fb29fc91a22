// Turn-based fights on typed words: "1", "2" or "3" for a blow, "4" for a
// first-aid kit. The room fights and the boss fight share the turns and
// differ in the rules below.
#pragma once

#include <string>

#include "hud.h"
#include "state.h"

// How an opponent fights back.
struct FightRules {
    RoomContent picture;     // drawn under the menu after every turn
    int counter_range;       // counter-blow: rand() % counter_range + counter_base
    int counter_base;
    bool answers_every_kit;  // false: a kit used above 50 HP goes unanswered
};

extern const FightRules kRoomFight;
extern const FightRules kBossFight;

// The opening lines, the menu and the picture; then the generator is seeded
// and turns are played while both sides have more than 0 HP, each on the word
// read into choice. With the player at 0 or below no word is read at all.
void fight_turns(const FightRules& rules, std::string& choice, int& enemy_hp, int& player_blow, int& enemy_blow,
                 int& player_hp, int& medkits);

// One room fight: the turns, then, on a win, 20 points and the win message.
// The caller has set enemy_hp to 100 and cleared the screen.
void WALKA(int& enemy_hp, int& player_blow, int& enemy_blow, int& player_hp, int& medkits, int& score);

// A side is beaten when its HP is at 0 or below and below the other side's.
// On equal HP at 0 or below neither side is.
bool beaten(int hp, int other_hp);

// A fight room's block after its map: while fight_pending is 1 the beeps
// (with sounds on), the fight room screen and the fight; the plain room
// screen afterwards. Returns true when the fight was lost, after its message
// and pause: the game is over and the restart point follows.
bool fight_room(GameState& game, int& fight_pending);
