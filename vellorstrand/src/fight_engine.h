// The one turn-based fight, shared by the arena rivals and the forest
// opponents. Each opponent is described by a row of globals it points into.
#pragma once

#include "key_codes.h"

// Where a grid position lives: a pair of globals and the cell to write there.
struct GridCell {
    int* column;
    int* row;
    int to_column;
    int to_row;

    void apply() const {
        *column = to_column;
        *row = to_row;
    }
};

struct Opponent {
    int* state;        // its fight value while the fight runs
    int fight_value;   // 6 for an arena rival, 1 for the forest
    int* hit_points;   // never restored
    const int* armour;
    const int* damage;
    int reward_gold;
    int reward_experience;
    bool gives_dragon_scale;
    GridCell step_off;        // where a win puts the hero
    GridCell reset_on_death;  // the opponent's grid position a death resets
    int* cursor;              // fight-menu cursor, 1..5
    char* key;                // key global of the fight
};

// One fight pass: draws the fight screen and handles at most one key, or,
// when one side is down, ends the fight. `pause_before_keys` is the 100 ms
// pause between the drawing and the key poll.
void fight_pass(const Opponent& o, bool pause_before_keys = true);
