// The game's state. main owns it and hands its fields to the routines by
// reference; the routines change them in place and keep nothing of their own.
#pragma once

#include <string>

#include "drawing.h"

// Kept for the whole run: set once at program start, changed only by the
// options screen, and carried over every restart.
struct RunSettings {
    int fights_setting = 1;  // 1 ON, 2 OFF
    int sounds_setting = 1;  // 1 ON, 2 OFF
    // Last code the options screen computed from its cursor row and the two
    // settings; 10 and 12 mean fights OFF, 11 and 12 sounds OFF. 9 is the code
    // of the return row with both options ON.
    int options_code = 9;
};

// One game. The restart point creates a fresh one, so every "START" begins a
// new game and none can be resumed.
struct GameState {
    std::string player_name;

    int menu_choice = 1;  // 1 START, 2 OPCJE, 3 AUTORZY, 4 WYJSCIE
    int menu_key = 0;     // the key code that counts from the last two-code read
    int options_cursor = 1;

    int pos_row = 1;  // 1..16; rooms lie on 1, 4, 7, 10, 13, 16
    int pos_col = 1;

    int player_hp = 100;
    int medkits = 0;
    int score = 0;
    int enemy_hp = 100;
    int trap_roll = 0;

    // One flag per encounter room, in the order the maze lists them (row by
    // row, left to right): 1 while the encounter is still ahead.
    int fight_pending[4] = {1, 1, 1, 1};  // (4,10) (7,13) (10,1) (16,7)
    int chest_pending[4] = {1, 1, 1, 1};  // (1,13) (7,4) (10,4) (16,1)
    int trap_pending[4] = {1, 1, 1, 1};   // (4,4) (7,7) (10,16) (16,13)
    int boss_pending = 1;                 // (13,16)
    int sound_on = 1;

    char FULL_BLOCK = kFullBlock;
    char LOWER_HALF = kLowerHalf;
    char UPPER_HALF = kUpperHalf;

    // Always written before they are read.
    int chest_roll = 0;
    int player_blow = 0;
    int enemy_blow = 0;
    int move_key = 0;
};
